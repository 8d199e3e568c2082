// The drag: the 10,000-note outline whose notes are all at the top level is shown and scrolled
// to its end (its last note is drawn only then), and its top note is dropped on the last one;
// timed from the drop until the moved note is drawn last and the new order is stored (a read
// sent after the drawing is answered after the store, as commands run in order).
import { READ_ONLY, inPage, openCollection, setView } from './collection-page.mjs';
import { record } from './results.mjs';

export async function timeDragToEnd(app, collection, positional, count) {
  await setView(app, collection, READ_ONLY, positional);
  await openCollection(app, collection, count);
  record(
    'drag.vellix',
    await inPage(
      app,
      async (positional, count, done) => {
        const { drawnWhen, listScroller, visibleNotesDrawn } = window.__bench;
        const { notesDb } = window.__vellixTestHooks.data;
        const holder = (index) =>
          document.querySelector(`.noteHolder[data-index="${index}"] .noteContent`);
        const [top] = await notesDb.select(
          'SELECT p.note_id, n.content FROM positioned_notes p JOIN notes n ON n.id = p.note_id ' +
            'WHERE p.positional_id = $1 AND p.position = 0',
          [positional],
        );
        const list = listScroller();
        list.scrollTop = list.scrollHeight;
        await drawnWhen(() => holder(count - 1) && visibleNotesDrawn(count), 'the last note');
        // The stored markup starts with the note's number, as its drawn text does.
        const moving = top.content.slice(0, top.content.indexOf(':') + 1);
        const start = performance.now();
        const dropped = new DataTransfer();
        dropped.setData('text/plain', '0');
        holder(count - 1).dispatchEvent(
          new DragEvent('drop', {
            dataTransfer: dropped,
            bubbles: true,
            cancelable: true,
          }),
        );
        await drawnWhen(
          () => holder(count - 1)?.textContent.startsWith(moving),
          'the moved note at the end',
        );
        const [stored] = await notesDb.select(
          'SELECT position FROM positioned_notes WHERE positional_id = $1 AND note_id = $2',
          [positional, top.note_id],
        );
        const time = performance.now() - start;
        if (stored.position !== count - 1)
          throw new Error(`the moved note is stored at ${stored.position}`);
        done(time);
      },
      positional,
      count,
    ),
  );
}
