import { takeImportFile } from '../../shared/bridge/app';
import { listen } from '../../shared/bridge/events';
import { logFailure } from '../../shared/failures/log-failure';

// The host's word that a later start of the program handed over a file to import; the file
// itself is taken with takeImportFile, which gives each one once.
export const IMPORT_OFFERED_EVENT = 'vellix://import-offered';

/**
 * Calls `show` with each file the user names to import outside the page: the one named when the
 * program started, then each a later start hands over. Resolves the function that stops
 * following them.
 */
export async function followImportOffers(
  show: (path: string) => void,
): Promise<() => Promise<void>> {
  const take = () =>
    takeImportFile()
      .then((path) => {
        if (typeof path === 'string' && path !== '') show(path);
      })
      .catch(logFailure('taking the file to import'));
  // Listening first: an offer made before the listener is there is still waiting to be taken.
  const stop = await listen(IMPORT_OFFERED_EVENT, () => void take());
  await take();
  return stop;
}
