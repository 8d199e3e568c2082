// Page paths: resolving a navigation target and the form in which paths are matched.

// Any fixed origin works: resolution only needs one to tell in-app targets from foreign URLs.
const RESOLUTION_ORIGIN = 'http://vellix.invalid';

/**
 * Resolves `target` against the current location `from` (path, query and fragment) the way a
 * link would, and answers the resulting path with its query and fragment. A target on another
 * origin is refused: the pages never leave the program's own origin.
 */
export function resolvePath(target: string, from: string): string {
  const url = new URL(target, new URL(from, RESOLUTION_ORIGIN));
  if (url.origin !== RESOLUTION_ORIGIN) {
    throw new Error(`Cannot navigate to "${target}": it is not a page of this program`);
  }
  return url.pathname + url.search + url.hash;
}

/** The path a route is looked up by: percent-decoded, without a closing "/" (except the root). */
export function routeKey(pathname: string): string {
  let decoded = pathname;
  try {
    decoded = decodeURI(pathname);
  } catch {
    // A malformed escape matches nothing better decoded than as it stands.
  }
  return decoded.length > 1 && decoded.endsWith('/') ? decoded.slice(0, -1) : decoded;
}
