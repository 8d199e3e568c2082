// Changing the sort order of an open date view through the View menu: from the click on the
// order until the notes in the window are drawn in it. Timed to "Date Added: New to Old" and
// back to "Old to New"; the notes are numbered in the order they were added.
import { frameInterval, timeEvent } from './collection-page.mjs';
import { record } from './results.mjs';

const VIEW_BUTTON = 'button[aria-label="View"]';
// The first group's options, in menu order.
const ORDERS = [
  { option: 1, newestFirst: true },
  { option: 0, newestFirst: false },
];

export async function timeSortChanges(app, total) {
  for (const { option, newestFirst } of ORDERS) {
    await app.browser.$(VIEW_BUTTON).click();
    const choice = (await app.browser.$$('.viewOption'))[option];
    await choice.waitForExist();
    record('frame.sort', await frameInterval(app));
    record(
      'sort.vellix',
      await timeEvent(
        app,
        {
          type: 'click',
          condition: (total, newestFirst) => {
            const shown = window.__bench.visibleHolders();
            return (
              shown.length > 0 &&
              window.__bench.visibleNotesDrawn(total) &&
              shown.every((holder) => {
                const index = Number(holder.dataset.index);
                const number = newestFirst ? total - 1 - index : index;
                return holder
                  .querySelector('.noteContent')
                  .textContent.startsWith(`Note ${number}:`);
              })
            );
          },
          args: [total, newestFirst],
          what: 'the re-sorted notes',
        },
        () => choice.click(),
      ),
    );
  }
}
