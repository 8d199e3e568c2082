// The bridge between page and host: sequential round trips of a trivial command (in Vellix, and
// in the bare web view answering through a raw echo or through window callbacks shaped like
// Vellix's), and getCollectionNotes of the 10,000-note collection answered in the page.
import { inPage } from './collection-page.mjs';
import { record } from './results.mjs';

export const ROUND_TRIPS = 2000;

export async function timeVellixBridge(app, collection, count) {
  record(
    'roundtrip.vellix',
    await inPage(
      app,
      async (n, done) => {
        const { invoke } = window.__VELLIX__;
        const start = performance.now();
        for (let i = 0; i < n; i++)
          await invoke('core', {
            __module: 'App',
            message: { cmd: 'getAppVersion' },
          });
        done(performance.now() - start);
      },
      ROUND_TRIPS,
    ),
  );

  record(
    'select.vellix',
    await inPage(
      app,
      async (id, count, done) => {
        const { getCollectionNotes } = window.__vellixTestHooks.data;
        const times = [];
        for (let i = 0; i < 5; i++) {
          const start = performance.now();
          const notes = await getCollectionNotes(id, 0);
          times.push(performance.now() - start);
          if (notes.length !== count) throw new Error(`got ${notes.length} notes`);
        }
        done(times.sort((a, b) => a - b)[2]);
      },
      collection,
      count,
    ),
  );
}

/** Round trips through the bare web view's echo handler: one fixed function answers. */
export async function timeBareEcho(bare) {
  record(
    'roundtrip.bare',
    await inPage(
      bare,
      async (n, done) => {
        let pending = null;
        window.__echo = (value) => pending(value);
        const start = performance.now();
        for (let i = 0; i < n; i++) {
          await new Promise((resolve) => {
            pending = resolve;
            window.webkit.messageHandlers.echo.postMessage(
              JSON.stringify({ cmd: 'getAppVersion', i }),
            );
          });
        }
        done(performance.now() - start);
      },
      ROUND_TRIPS,
    ),
  );
}

/**
 * The same bare web view answering the way Vellix's pages are answered: two one-shot callback
 * properties on the window per command, the answer script handing the id of one of them to an
 * answer function. Run in a fresh
 * instance, so that it starts from the same state as Vellix's page does.
 */
export async function timeBareCallbacks(bare) {
  record(
    'roundtrip.callbacks',
    await inPage(
      bare,
      async (n, done) => {
        window.__benchAnswer = ([id, value]) => {
          const callback = window[`_${id}`];
          if (typeof callback === 'function') callback(value);
          else console.warn(`callback ${id} was not found`);
        };
        window.__benchAnswer = ([id, value]) => {
          const callback = window[`_${id}`];
          if (typeof callback === 'function') callback(value);
          else console.warn(`callback ${id} was not found`);
        };
        const ids = new Uint32Array(2);
        const oneShot = (name, settle, other) =>
          Object.defineProperty(window, name, {
            value: (value) => {
              Reflect.deleteProperty(window, name);
              settle(value);
              Reflect.deleteProperty(window, other);
            },
            writable: false,
            configurable: true,
          });
        const start = performance.now();
        for (let i = 0; i < n; i++) {
          await new Promise((resolve, reject) => {
            window.crypto.getRandomValues(ids);
            const [callback, error] = ids;
            oneShot(`_${callback}`, resolve, `_${error}`);
            oneShot(`_${error}`, reject, `_${callback}`);
            window.webkit.messageHandlers.callback.postMessage(
              JSON.stringify({ cmd: 'getAppVersion', callback, error }),
            );
          });
        }
        done(performance.now() - start);
      },
      ROUND_TRIPS,
    ),
  );
}
