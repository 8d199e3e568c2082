// The page build's version record, consulted only after a page failed to load: a failure there
// may mean the scripts belong to an older build than the one being served.

export const VERSION_RECORD_PATH = '/_app/version.json';

export const BUILD_VERSION: string = __VELLIX_BUILD_VERSION__;

/** The version the origin serves now, or null when the record cannot be read. */
export async function servedVersion(
  fetchRecord: typeof fetch = window.fetch,
): Promise<string | null> {
  try {
    const response = await fetchRecord(VERSION_RECORD_PATH, {
      headers: { pragma: 'no-cache', 'cache-control': 'no-cache' },
    });
    if (!response.ok) return null;
    const record: unknown = await response.json();
    if (typeof record === 'object' && record !== null && 'version' in record) {
      return typeof record.version === 'string' ? record.version : null;
    }
    return null;
  } catch {
    return null;
  }
}
