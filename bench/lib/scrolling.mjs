// Scrolling an open outline while every drawn frame is checked for drawn notes covering the
// visible part of the list: first from top to bottom the way dragging the scroll bar's thumb
// does (large jumps of scrollTop, one a frame), then with the mouse wheel (the driver's wheel
// actions). Counts the frames with a stretch of the list left blank.
import { inPage } from './collection-page.mjs';
import { record } from './results.mjs';

const THUMB_STEPS = 200;
// The wheel runs through stretches of the list, from the top, from the middle, and up to the end
// (the whole list would take it many minutes): each stretch is WHEEL_TURNS turns of WHEEL_DELTA
// pixels, a quickly turned wheel.
const WHEEL_TURNS = 50;
const WHEEL_DELTA = 240;
const WHEEL_STRETCHES = [
  { share: 0, before: 0 },
  { share: 0.5, before: 0 },
  { share: 1, before: WHEEL_TURNS * WHEEL_DELTA },
];

/** Scrolls to `share` of the list's scrolling range less `before` pixels, and waits until the
 * window is drawn. */
const scrollTo = (app, { share, before = 0 }, total) =>
  inPage(
    app,
    async (share, before, total, done) => {
      const list = window.__bench.listScroller();
      list.scrollTop = share * (list.scrollHeight - list.clientHeight) - before;
      await window.__bench.drawnWhen(() => window.__bench.visibleNotesDrawn(total), 'the window');
      done();
    },
    share,
    before,
    total,
  );

export async function countBlankFrames(app, total) {
  await app.browser.execute(() => document.activeElement?.blur());
  await scrollTo(app, { share: 0 }, total);
  record(
    'blank.thumb',
    await inPage(
      app,
      async (steps, total, done) => {
        const { listScroller, watchBlankFrames } = window.__bench;
        const list = listScroller();
        let step = 0;
        const watch = watchBlankFrames(total, () => {
          step++;
          if (step <= steps)
            list.scrollTop = (step / steps) * (list.scrollHeight - list.clientHeight);
        });
        // The jumps, then a few frames for the last one to be drawn.
        while (step < steps + 10) await window.__bench.frame();
        const seen = watch.stop();
        if (!document.querySelector(`.noteHolder[data-index="${total - 1}"]`))
          throw new Error('the last note is not drawn at the end of the list');
        done(seen);
      },
      THUMB_STEPS,
      total,
    ),
  );

  const wheel = { frames: 0, blank: 0, worst: 0 };
  for (const stretch of WHEEL_STRETCHES) {
    await scrollTo(app, stretch, total);
    await app.browser.execute((total) => {
      window.__bench.watching = window.__bench.watchBlankFrames(total);
    }, total);
    const list = await app.browser.$('.outerCollection');
    for (let turn = 0; turn < WHEEL_TURNS; turn++) {
      await app.browser.action('wheel').scroll({ origin: list, deltaY: WHEEL_DELTA }).perform();
    }
    const seen = await app.browser.execute(() => window.__bench.watching.stop());
    wheel.frames += seen.frames;
    wheel.blank += seen.blank;
    wheel.worst = Math.max(wheel.worst, seen.worst);
  }
  record('blank.wheel', wheel);
}
