// Opening a collection (navigation → the notes in the window drawn), and its baseline: the same
// 10,000 contents put into the same web view as static HTML at once, until all are drawn.
import { APPEND, inPage, openCollection, setView } from './collection-page.mjs';
import { record } from './results.mjs';
import { EMPTY_COLLECTION, NOTE_COUNT, noteContent } from './workloads.mjs';

/**
 * Opens the empty collection once, untimed: the collection page's scripts load on its first
 * visit, and the openings measured are those of a page already loaded, all alike.
 */
export const loadCollectionPage = (app) => openCollection(app, EMPTY_COLLECTION, 0);

/** Opens collection `id` (`total` notes) in a date order (`positional` null) or an outline
 * (in `editMode`), recorded as `name`. The page stays open. */
export async function timeOpening(app, name, { id, total, positional = null, editMode = APPEND }) {
  await setView(app, id, editMode, positional);
  const { drawn, read } = await openCollection(app, id, total);
  record(name, drawn);
  record(`${name}.allRead`, read);
}

/** The static baseline, in the same web view, while the home page is shown. */
export async function timeStaticOpening(app) {
  const contents = Array.from({ length: NOTE_COUNT }, (_, i) => noteContent(i));
  record(
    'open.static',
    await inPage(
      app,
      async (contents, done) => {
        window.__vellixTestHooks.state.navigate('/');
        await new Promise((resolve) => setTimeout(resolve, 300));
        const html = contents
          .map((c) => `<div class="noteHolder"><div class="noteContent">${c}</div></div>`)
          .join('');
        const start = performance.now();
        const holder = document.createElement('div');
        holder.className = 'benchStatic';
        document.body.prepend(holder);
        holder.innerHTML = html;
        const end = await window.__bench.drawnWhen(
          () => window.__bench.visibleNotesDrawn(contents.length),
          'the static notes',
        );
        holder.remove();
        done(end - start);
      },
      contents,
    ),
  );
}
