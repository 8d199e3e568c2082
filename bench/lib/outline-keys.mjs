// Keys in an open 10,000-note outline in Free-Edit: Ctrl+Down on its first note (until the swap
// is drawn and stored), and Enter at the end of a note in its middle (until the new empty note
// has the caret). Each is timed from the key's event to the frame that shows its effect.
import { frameInterval, inPage, settle, timeEvent } from './collection-page.mjs';
import { record } from './results.mjs';

const noteSelector = (index) => `.noteHolder[data-index="${index}"] .noteContent`;

/** Ctrl+Down on the outline's first note (`positional`, shown at the top of the list). */
export async function timeMoveDown(app, positional) {
  const first = await inPage(
    app,
    async (positional, done) => {
      const rows = await window.__vellixTestHooks.data.notesDb.select(
        'SELECT note_id FROM positioned_notes WHERE positional_id = $1 ORDER BY position LIMIT 2',
        [positional],
      );
      const text = (index) =>
        document.querySelector(`.noteHolder[data-index="${index}"] .noteContent`).textContent;
      done(rows.map((row, index) => ({ id: row.note_id, text: text(index) })));
    },
    positional,
  );
  await app.browser.$(noteSelector(0)).click();
  record('frame.movedown', await frameInterval(app));
  record(
    'movedown.vellix',
    await timeEvent(
      app,
      {
        type: 'keydown',
        key: 'ArrowDown',
        condition: (first, second) => {
          const text = (index) =>
            document.querySelector(`.noteHolder[data-index="${index}"] .noteContent`)?.textContent;
          return text(0) === second.text && text(1) === first.text;
        },
        args: [...first, positional],
        what: 'the first note moved down',
        then: async (first, second, positional) => {
          const rows = await window.__vellixTestHooks.data.notesDb.select(
            'SELECT note_id FROM positioned_notes WHERE positional_id = $1 ' +
              'AND note_id IN ($2, $3) ORDER BY position',
            [positional, first.id, second.id],
          );
          if (rows[0]?.note_id !== second.id || rows[1]?.note_id !== first.id)
            throw new Error(`the swap is stored as ${JSON.stringify(rows)}`);
        },
      },
      () => app.browser.keys(['Control', 'ArrowDown']),
    ),
  );
  await settle(app);
}

// Enters timed per round: one Enter's time moves by a frame with where in the frame clock's
// cycle the key lands, and three rounds of one each made a median of three.
const ENTERS_PER_ROUND = 5;

/**
 * Enter with the caret at the end of the note nearest the middle of the outline, `ENTERS_PER_ROUND`
 * times; the new note is left empty each time, which takes it out again.
 */
export async function timeEnterInMiddle(app) {
  const middle = await inPage(app, async (done) => {
    const list = window.__bench.listScroller();
    list.scrollTop = (list.scrollHeight - list.clientHeight) / 2;
    await window.__bench.drawnWhen(() => window.__bench.visibleNotesDrawn(Infinity));
    const shown = window.__bench.visibleHolders();
    done(Number(shown[Math.floor(shown.length / 2)].dataset.index));
  });
  await app.browser.$(noteSelector(middle)).click();
  await app.browser.keys(['Control', 'End']);
  record('frame.enter', await frameInterval(app));
  for (let enter = 0; enter < ENTERS_PER_ROUND; enter++) {
    if (enter > 0) {
      await app.browser.$(noteSelector(middle)).click();
      await app.browser.keys(['Control', 'End']);
    }
    record('enter.vellix', await timeEnter(app, middle));
    await app.browser.keys(['ArrowUp']);
    await settle(app);
  }
}

/** One Enter at the end of the note at `middle`, until the new note has the caret, drawn. */
function timeEnter(app, middle) {
  return timeEvent(
    app,
    {
      type: 'keydown',
      key: 'Enter',
      condition: (index) => {
        const focused = document.activeElement;
        const holder = focused?.closest('.noteHolder');
        const caret = window.getSelection();
        return (
          holder?.dataset.index === String(index) &&
          focused.isContentEditable &&
          focused.textContent === '' &&
          caret.rangeCount > 0 &&
          focused.contains(caret.anchorNode)
        );
      },
      args: [middle + 1],
      what: 'the new note with the caret',
    },
    () => app.browser.keys(['Enter']),
  );
}
