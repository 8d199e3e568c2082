// Driving Vellix's collection page for the benchmarks: choosing a collection's view, opening it,
// and timing an input event to the frame that shows its effect (with the page's frame interval
// measured just before, the unit of the figures counted in frames).

/**
 * Runs `body` in the page with `args` and a last argument to resolve with. A failure in the page
 * (a throw or a rejection) is thrown here with its message. (It comes back as a value under a
 * name of its own: the driver's client takes a value with an `error` field for its own error.)
 */
export async function inPage(app, body, ...args) {
  const value = await app.browser.executeAsync(
    (source, args, done) => {
      const body = new Function(`return (${source})`)();
      Promise.resolve()
        .then(() => body(...args, done))
        .catch((error) => done({ failedInPage: `${error?.message ?? error}\n${error?.stack}` }));
    },
    body.toString(),
    args,
  );
  if (value !== null && typeof value === 'object' && 'failedInPage' in value)
    throw new Error(`in the page: ${value.failedInPage}`);
  return value;
}

export const APPEND = 1;
export const FREE_EDIT = 2;
export const READ_ONLY = 3;
const DATE_GROUP = 1;
const POSITIONAL_GROUP = 3;
const OLD_TO_NEW = 1;

/**
 * Stores the view record of collection `id`: a positional (`positional`, an id) or the first date
 * order (null), in edit mode `editMode`, the way the page stores a choice from its toolbar.
 */
export async function setView(app, id, editMode, positional) {
  await inPage(
    app,
    async (view, done) => {
      await window.__vellixTestHooks.settings.setCollectionView(view);
      done();
    },
    {
      id,
      name: 'Bench',
      editModeId: editMode,
      viewCategoryId: positional === null ? DATE_GROUP : POSITIONAL_GROUP,
      viewModeId: positional === null ? OLD_TO_NEW : positional,
      themeId: 1,
    },
  );
}

/**
 * Opens collection `id` from the home page: milliseconds from the navigation until the notes in
 * the window (of `total`) are drawn (`drawn`), and until every note is read into the list (`read`).
 */
export function openCollection(app, id, total) {
  return inPage(
    app,
    async (id, total, done) => {
      const { state } = window.__vellixTestHooks;
      state.navigate('/');
      await new Promise((resolve) => setTimeout(resolve, 300));
      const start = performance.now();
      state.openCollection({ id, name: 'Bench' });
      const end = await window.__bench.drawnWhen(
        () => window.__bench.visibleNotesDrawn(total),
        'the opened collection',
      );
      // A long list arrives a page at a time: what follows the opening waits for all of it.
      const read = await window.__bench.drawnWhen(
        () => !document.querySelector('[aria-busy="true"]'),
        'every note read',
      );
      done({ drawn: end - start, read: read - start });
    },
    id,
    total,
  );
}

/** Leaves the collection page for the home page. */
export const goHome = (app) =>
  app.browser.execute(() => window.__vellixTestHooks.state.navigate('/'));

/** The median frame interval (ms) of the page just now. */
export const frameInterval = (app) =>
  inPage(app, (done) => window.__bench.frameInterval().then(done));

/** Waits until the commands sent so far are answered (they run in order): stores the page
 * started in the background (an outline's new positions) are done. */
export const settle = (app) =>
  inPage(app, (done) =>
    window.__vellixTestHooks.data.notesDb.select('SELECT 1', []).then(() => done()),
  );

/**
 * Times `act` (which sends a `type` event through the driver; for keys, the one of `key`): from
 * the event's time stamp in the page to the drawn frame where `condition(...args)` (run in the
 * page) holds, or with `then`
 * (an async function run in the page with `args`) until that is done after it. Gives the
 * milliseconds.
 */
export async function timeEvent(
  app,
  { type, key = null, condition, args = [], what, then = null },
  act,
) {
  await app.browser.execute((timing) => window.__bench.armTiming(timing), {
    type,
    key,
    condition: condition.toString(),
    args,
    what,
    then: then?.toString() ?? null,
  });
  await act();
  const timing = await inPage(app, (done) => window.__bench.awaitTiming().then(done));
  return timing.end - timing.start;
}
