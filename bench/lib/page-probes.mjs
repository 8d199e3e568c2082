// What the benchmarks measure inside a page: frame intervals, whether the visible part of a list
// is drawn, and the time from an input event to the frame that shows its effect. Installed once
// per page as `window.__bench`; the pages are one document, so it stays through navigations.

/** Puts the probes on the page's window. Runs in the page: it must not use anything from here. */
function installProbes() {
  // Gaps between drawn notes that are still "covered": the list's padding and the notes'
  // margins.
  const ALLOWED_GAP = 20;
  const TIMEOUT = 50000;

  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve));

  /** The median interval (ms) between animation frames over the next `count` frames. */
  async function frameInterval(count = 30) {
    const stamps = [];
    for (let i = 0; i <= count; i++) stamps.push(await frame());
    const gaps = stamps
      .slice(1)
      .map((stamp, i) => stamp - stamps[i])
      .sort((a, b) => a - b);
    return gaps[Math.floor(gaps.length / 2)];
  }

  /** The slot a holder is drawn in: the windowed list puts each holder alone in one. */
  const slotOf = (holder) =>
    holder.parentElement && holder.parentElement.childElementCount === 1
      ? holder.parentElement
      : holder;

  /**
   * Whether a holder is painted. The windowed list hides a slot it has not measured yet, but the
   * page shows the holder in it all the same (a note just drawn must take the focus at once), so
   * what counts is the holder's own visibility.
   */
  const painted = (holder) => getComputedStyle(holder).visibility === 'visible';

  /**
   * The tallest stretch (px) of the visible part of `scroller` that no drawn note holder covers;
   * 0 when all `total` notes are drawn. Infinity while there is no scroller. With `scrolledBy`,
   * the holders are taken where they were before the list scrolled that far.
   */
  function uncovered(scroller, total, scrolledBy = 0) {
    if (!scroller) return Infinity;
    const holders = scroller.querySelectorAll('.noteHolder');
    if (holders.length >= total) return 0;
    const box = scroller.getBoundingClientRect();
    const top = Math.max(box.top, 0);
    const bottom = Math.min(box.bottom, window.innerHeight);
    const spans = [];
    for (const holder of holders) {
      const slot = slotOf(holder);
      if (!painted(holder)) continue;
      const rect = slot.getBoundingClientRect();
      const [from, to] = [rect.top + scrolledBy, rect.bottom + scrolledBy];
      if (rect.height > 0 && to > top && from < bottom) spans.push([from, to]);
    }
    spans.sort((a, b) => a[0] - b[0]);
    let reached = top;
    let largest = 0;
    for (const [from, to] of spans) {
      largest = Math.max(largest, from - reached);
      reached = Math.max(reached, to);
    }
    return Math.max(largest, bottom - reached);
  }

  /** The collection page's list, or the static baseline's. */
  const listScroller = () => document.querySelector('.outerCollection, .benchStatic');

  /** Whether the drawn note holders cover the visible part of the list (or all `total` notes
   * are drawn). */
  const visibleNotesDrawn = (total) => uncovered(listScroller(), total) <= ALLOWED_GAP;

  /** The drawn holders whose slots show in the list's visible part, in list order. */
  function visibleHolders() {
    const scroller = listScroller();
    if (!scroller) return [];
    const box = scroller.getBoundingClientRect();
    return [...scroller.querySelectorAll('.noteHolder')].filter((holder) => {
      const slot = slotOf(holder);
      const rect = slot.getBoundingClientRect();
      return painted(holder) && rect.bottom > box.top && rect.top < box.bottom;
    });
  }

  /**
   * Checks `condition` in every animation frame; once it holds, resolves with the time
   * (performance.now()) the frame that shows it has been drawn. Rejects after TIMEOUT ms, naming
   * `what`.
   */
  function drawnWhen(condition, what = 'the awaited state') {
    const start = performance.now();
    return new Promise((resolve, reject) => {
      const check = () => {
        let holds;
        try {
          holds = condition();
        } catch (error) {
          reject(error);
          return;
        }
        if (holds) setTimeout(() => resolve(performance.now()), 0);
        else if (performance.now() - start > TIMEOUT)
          reject(new Error(`${what} was not drawn within ${TIMEOUT / 1000} s`));
        else requestAnimationFrame(check);
      };
      requestAnimationFrame(check);
    });
  }

  /**
   * Arms a timing: the next `type` event on the window (seen first, in the capture phase; for
   * keys, one whose `key` is `key`) starts it, and it ends once `condition` (a function's source,
   * called with `args`) holds in a drawn frame, or, with `then` (an async function's source,
   * called with `args`), once that is done after it. `awaitTiming` gives { start, end } (ms,
   * page clock).
   */
  let pending = null;
  function armTiming({ type, key, condition, args, what, then }) {
    const made = (source) => new Function(`return (${source})`)();
    const holds = made(condition);
    const after = then ? made(then) : null;
    pending = new Promise((resolve, reject) => {
      const started = (event) => {
        if (key !== null && event.key !== key) return;
        window.removeEventListener(type, started, { capture: true });
        const start = event.timeStamp;
        drawnWhen(() => holds(...args), what)
          .then(async (drawn) => (after ? (await after(...args), performance.now()) : drawn))
          .then((end) => resolve({ start, end }), reject);
      };
      window.addEventListener(type, started, { capture: true });
    });
    // Nothing may be left unhandled while the driver sends the event.
    pending.catch(() => undefined);
  }
  const awaitTiming = () => pending;

  /**
   * Counts, once every animation frame has been drawn and until `stop` is called, the frames
   * where the list's visible part was not covered by drawn notes; `worst` is the largest
   * uncovered stretch (px). Checked after the frame, not in its animation callbacks: the windowed
   * list draws the notes a scroll brings in hidden, and shows them once measured, later in the
   * same frame. `afterCheck`, when given, runs right after each check (to scroll on, as a task of
   * its own the way an input event is).
   */
  function watchBlankFrames(total, afterCheck = null) {
    const seen = { frames: 0, blank: 0, worst: 0 };
    let running = true;
    // A wheel turned between a frame and its check scrolls the list at once, where the page
    // does not composite; the notes it brings in are drawn in the next frame, and the list in
    // between was never drawn. The check looks at the frame as drawn: at the list's place
    // before that wheel.
    let drawnScrollTop = null;
    const onWheel = () => {
      drawnScrollTop ??= listScroller()?.scrollTop ?? null;
    };
    window.addEventListener('wheel', onWheel, { capture: true, passive: true });
    const next = () =>
      requestAnimationFrame(() => {
        drawnScrollTop = null;
        setTimeout(check, 0);
      });
    const check = () => {
      if (!running) return;
      const scroller = listScroller();
      const scrolledBy = drawnScrollTop === null ? 0 : scroller.scrollTop - drawnScrollTop;
      const gap = uncovered(scroller, total, scrolledBy);
      seen.frames++;
      if (gap > ALLOWED_GAP) {
        seen.blank++;
        seen.worst = Math.max(seen.worst, gap);
      }
      afterCheck?.();
      next();
    };
    next();
    return {
      stop: () => {
        running = false;
        window.removeEventListener('wheel', onWheel, { capture: true });
        return seen;
      },
    };
  }

  window.__bench = {
    frame,
    frameInterval,
    uncovered,
    listScroller,
    visibleNotesDrawn,
    visibleHolders,
    drawnWhen,
    armTiming,
    awaitTiming,
    watchBlankFrames,
  };
}

/** Installs the probes in the page of `app` (once is enough for the program's life). */
export async function installPageProbes(app) {
  await app.browser.execute(installProbes);
}
