// Which clicks on links the router takes over instead of letting the web view load a document.

/**
 * The in-app target (path, query, fragment) of a click on a same-origin link, or null when the
 * web view should handle the click itself: modified or non-primary clicks, links that open
 * elsewhere or download, other origins, and jumps within the current document.
 */
export function linkTarget(event: MouseEvent, here: Location): string | null {
  if (event.defaultPrevented || event.button !== 0) return null;
  if (event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return null;
  const anchor = event.target instanceof Element ? event.target.closest('a[href]') : null;
  if (!(anchor instanceof HTMLAnchorElement)) return null;
  if ((anchor.target && anchor.target !== '_self') || anchor.hasAttribute('download')) return null;
  if (anchor.relList.contains('external')) return null;
  // Compared by scheme and host: a custom scheme's origin may be opaque to the URL parser.
  const url = new URL(anchor.href);
  if (url.protocol !== here.protocol || url.host !== here.host) return null;
  if (url.hash && url.pathname === here.pathname && url.search === here.search) return null;
  return url.pathname + url.search + url.hash;
}
