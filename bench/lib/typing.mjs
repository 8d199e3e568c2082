// Keys typed into a note of an open outline in Free-Edit: each from its key event to the drawn
// frame that shows the note's new text. Letters are typed at the end of a note near the top, then
// taken away again with Backspace, so the note ends as it was.
import { frameInterval, timeEvent } from './collection-page.mjs';
import { record } from './results.mjs';

const LETTERS = 'benchmarks';
const NOTE = '.noteHolder[data-index="2"] .noteContent';

export async function timeTyping(app) {
  await app.browser.$(NOTE).click();
  await app.browser.keys(['Control', 'End']);
  const length = await app.browser.execute(() => document.activeElement.textContent.length);
  record('frame.typing', await frameInterval(app));
  const keys = [...LETTERS, ...Array.from(LETTERS, () => 'Backspace')];
  let expected = length;
  for (const key of keys) {
    expected += key === 'Backspace' ? -1 : 1;
    record(
      'typing.vellix',
      await timeEvent(
        app,
        {
          type: 'keydown',
          key,
          condition: (expected) => document.activeElement.textContent.length === expected,
          args: [expected],
          what: `the note's text after "${key}"`,
        },
        () => app.browser.keys([key]),
      ),
    );
  }
}
