// Selecting every note of an open date view with Ctrl+A (until the visible notes are drawn
// selected and the Selection menu is offered), then the Selection menu's "Copy to Positional"
// (from the click until its dialog is shown). The dialog is closed and the selection emptied
// again.
import { frameInterval, inPage, timeEvent } from './collection-page.mjs';
import { record } from './results.mjs';

const SELECTION_BUTTON = 'button[aria-label="Selection"]';

export async function timeSelectAllAndCopyDialog(app) {
  // Ctrl+A in the append input would select its text instead.
  await app.browser.execute(() => document.activeElement?.blur());
  record('frame.selectall', await frameInterval(app));
  record(
    'selectall.vellix',
    await timeEvent(
      app,
      {
        type: 'keydown',
        key: 'a',
        condition: (button) => {
          const shown = window.__bench.visibleHolders();
          return (
            shown.length > 0 &&
            shown.every((holder) =>
              holder.querySelector('.noteContent').classList.contains('noteSelected'),
            ) &&
            document.querySelector(button) !== null
          );
        },
        args: [SELECTION_BUTTON],
        what: 'the selected notes',
      },
      () => app.browser.keys(['Control', 'a']),
    ),
  );

  await app.browser.$(SELECTION_BUTTON).click();
  const entry = await app.browser
    .$('[role="menu"][aria-label="Selection"]')
    .$('button*=Copy to Positional');
  await entry.waitForExist();
  record('frame.copydialog', await frameInterval(app));
  record(
    'copydialog.vellix',
    await timeEvent(
      app,
      {
        type: 'click',
        condition: () => document.querySelector('[role="dialog"]') !== null,
        what: 'the copy dialog',
      },
      () => entry.click(),
    ),
  );

  await app.browser.$('[role="dialog"] button.close').click();
  await app.browser.keys(['Escape']);
  await inPage(app, async (done) => {
    await window.__bench.drawnWhen(
      () => document.querySelector('.noteSelected') === null,
      'the emptied selection',
    );
    done();
  });
}
