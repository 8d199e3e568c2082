// A collection far longer than the window: the list draws only the notes near its window, and
// everything the page does still reaches every note, the way a user reaches far notes: by
// scrolling to them.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { setTimeout as sleep } from 'node:timers/promises';
import {
  ctrlClick,
  focused,
  launch,
  note,
  openCollection,
  placements,
  runSql,
  scanNotes,
  seedNotes,
  shiftClick,
  typeText,
  view,
  waitFor,
  waitForRows,
} from './collection-helpers.mjs';

const apps = [];
afterEach(async () => {
  for (const app of apps.splice(0)) await app.close({ remove: true });
});

const COUNT = 600;
const date = (i) => new Date(Date.UTC(2024, 0, 1) + i * 60000).toISOString().slice(0, 19);
const seeded = () =>
  Array.from({ length: COUNT }, (_, i) => [`Note ${i}`, date(i).replace('T', ' ')]);

/** The program on a COUNT-note collection 1 in `mode`'s view record, opened. */
async function opened(fields) {
  const app = await launch(apps, { 'collection-views-1': view(fields) });
  seedNotes(app, seeded());
  await openCollection(app);
  await waitFor(app, async () => (await drawn(app)).length > 0, 'the first notes');
  return app;
}

/** The program on collection 1 in Free-Edit, showing positional 5: its COUNT notes in a row. */
async function openedOutline() {
  const app = await launch(apps, {
    'collection-views-1': view({ editModeId: 2, viewCategoryId: 3, viewModeId: 5 }),
  });
  seedNotes(app, seeded());
  runSql(
    app,
    `INSERT INTO positionals (id, name, collection_id) VALUES (5, 'Long', 1);
     INSERT INTO positioned_notes (positional_id, note_id, position, indents)
       SELECT 5, id, id - 1, 0 FROM notes;`,
  );
  await openCollection(app);
  await waitFor(app, async () => (await drawn(app)).includes(0), 'the outline');
  return app;
}

/** The indexes of the notes drawn now (the list draws those near its window). */
const drawn = (app) =>
  app.browser.execute(() =>
    [...document.querySelectorAll('.noteHolder[data-index]')].map((h) => Number(h.dataset.index)),
  );

/** Where the list's window is, and where note `index` is, if it is drawn. */
const geometry = (app, index) =>
  app.browser.execute((index) => {
    const area = document.querySelector('.outerCollection').getBoundingClientRect();
    const holder = document.querySelector(`.noteHolder[data-index="${index}"]`);
    const box = holder?.getBoundingClientRect();
    return {
      area: { top: area.top, bottom: area.bottom },
      note: box ? { top: box.top, bottom: box.bottom } : null,
    };
  }, index);

const inWindow = ({ area, note }) => !!note && note.top >= area.top && note.bottom <= area.bottom;

test('a long list draws a window of notes; scrolling shows every note in order, the last one too', async () => {
  const app = await opened({});
  const first = await drawn(app);
  assert.ok(first.length < 60, `${first.length} notes drawn at once`);
  assert.equal(first[0], 0);

  const notes = await scanNotes(app);
  assert.deepEqual(
    notes.map((n) => n.text),
    seeded().map(([text]) => text),
  );

  await app.browser.execute(() => {
    const area = document.querySelector('.outerCollection');
    area.scrollTop = area.scrollHeight;
  });
  await waitFor(app, async () => inWindow(await geometry(app, COUNT - 1)), 'the last note shown');
});

test('Ctrl+A and Shift+click select notes that are not drawn; the far ones show it once scrolled to', async () => {
  const app = await opened({ editModeId: 2 });
  await app.browser.execute(() => document.querySelector('.outerCollection').focus());
  await app.browser.keys(['Control', 'a']);
  await waitFor(
    app,
    async () => (await scanNotes(app)).every((n) => n.selected),
    'every note selected',
  );

  await app.browser.keys(['Escape']);
  await waitFor(
    app,
    async () => (await scanNotes(app)).every((n) => !n.selected),
    'nothing selected',
  );

  // Ctrl+click on the first note selects it as the range's anchor; a Shift+click far below
  // extends the range over notes that were never drawn.
  await ctrlClick(app, await note(app, 0));
  await shiftClick(app, await note(app, 450));
  const selected = (await scanNotes(app)).flatMap((n, i) => (n.selected ? [i] : []));
  assert.deepEqual(
    selected,
    Array.from({ length: 451 }, (_, i) => i),
  );
});

test('the arrow keys move the focus to notes below the window, which scroll into it', async () => {
  const app = await opened({ editModeId: 2 });
  await (await note(app, 0)).click();
  for (let i = 0; i < 40; i++) await app.browser.keys(['ArrowDown']);
  await waitFor(app, async () => (await focused(app)) === 'note 40', 'note 40 focused');
  await waitFor(app, async () => inWindow(await geometry(app, 40)), 'note 40 in the window');
  await waitFor(
    app,
    async () => !(await drawn(app)).includes(0),
    'the first note to be no longer drawn',
  );
});

test('a note being edited stays drawn while scrolled away, and is stored when left', async () => {
  const app = await opened({ editModeId: 2 });
  await (await note(app, 0)).click();
  await app.browser.execute(() => {
    const content = document.activeElement;
    const range = document.createRange();
    range.selectNodeContents(content);
    range.collapse(false);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
  });
  await typeText(app, ' edited');
  await app.browser.execute(() => {
    const area = document.querySelector('.outerCollection');
    area.scrollTop = area.scrollHeight;
  });
  await waitFor(app, async () => (await drawn(app)).includes(COUNT - 1), 'the end of the list');
  await sleep(300);
  assert.equal(await focused(app), 'note 0');
  assert.ok((await drawn(app)).includes(0), 'the edited note is still drawn');

  await (await note(app, COUNT - 1)).click();
  await waitForRows(
    app,
    'SELECT content FROM notes WHERE id = 1',
    ([row]) => row?.content === 'Note 0 edited',
    'the edit stored',
  );
});

test('a drag held near the bottom edge scrolls the outline; the drop lands on the note under it', async () => {
  const app = await openedOutline();

  const xdotool = (...args) => execFileSync('xdotool', args, { encoding: 'utf8' }).trim();
  const [window] = xdotool('search', '--onlyvisible', '--pid', String(app.programPid())).split(
    '\n',
  );
  const shell = xdotool('getwindowgeometry', '--shell', window);
  const origin = (name) => Number(new RegExp(`^${name}=(-?\\d+)`, 'm').exec(shell)[1]);
  const at = (x, y) => [String(Math.round(origin('X') + x)), String(Math.round(origin('Y') + y))];
  const start = await app.browser.execute(() => {
    const box = document
      .querySelector('.noteHolder[data-index="0"] > .noteContent')
      .getBoundingClientRect();
    const area = document.querySelector('.outerCollection').getBoundingClientRect();
    return {
      x: box.x + box.width / 2,
      y: box.y + box.height / 2,
      bottom: area.bottom,
    };
  });

  xdotool('mousemove', '--sync', ...at(start.x, start.y));
  xdotool('mousedown', '1');
  for (let step = 1; step <= 10; step++) {
    const y = start.y + ((start.bottom - 8 - start.y) * step) / 10;
    xdotool('mousemove', '--sync', ...at(start.x, y));
    await sleep(50);
  }
  // Held still near the edge: the list keeps scrolling.
  for (let i = 0; i < 40; i++) {
    xdotool('mousemove', '--sync', ...at(start.x + (i % 2), start.bottom - 8));
    await sleep(50);
  }
  const scrolled = await app.browser.execute(
    () => document.querySelector('.outerCollection').scrollTop,
  );
  assert.ok(scrolled > 400, `the list scrolled ${scrolled} px`);

  // Up out of the edge zone, onto a note, and dropped there.
  const dropY = start.bottom - 120;
  xdotool('mousemove', '--sync', ...at(start.x, dropY));
  await sleep(200);
  const target = await app.browser.execute(
    (x, y) => {
      const holder = document.elementFromPoint(x, y)?.closest('.noteHolder');
      return holder ? Number(holder.dataset.index) : -1;
    },
    start.x,
    dropY,
  );
  assert.ok(target > 10, `the note under the pointer is ${target}`);
  xdotool('mouseup', '1');

  await waitFor(
    app,
    async () => placements(app, 5)[target] === `Note 0@${target}/0`,
    `the first note stored at ${target}`,
  );
  assert.equal(placements(app, 5)[0], 'Note 1@0/0');
});

test('after an append the list shows the new note at its end, and a user scrolling up at once stays where the wheel took them', async () => {
  const app = await opened({});
  const input = await app.browser.$('.appendInput');
  await input.click();
  await typeText(app, 'Appended');
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => inWindow(await geometry(app, COUNT)), 'the new note shown');
  assert.equal(await focused(app), 'append');

  // Up at once, into notes the list has not measured yet: each one measured changes the list's
  // height, which must not pull the window back to the end.
  const list = await app.browser.$('.outerCollection');
  for (let turn = 0; turn < 10; turn++)
    await app.browser.action('wheel').scroll({ origin: list, deltaY: -240 }).perform();
  await sleep(500);
  const { top, end } = await app.browser.execute(() => {
    const area = document.querySelector('.outerCollection');
    return { top: area.scrollTop, end: area.scrollHeight - area.clientHeight };
  });
  assert.ok(end - top > 1500, `the window is ${end - top} px above the end`);
});

test('Enter in the middle of a long outline animates the notes moving in the window, and none out of it', async () => {
  const app = await openedOutline();
  await app.browser.execute(() => {
    const area = document.querySelector('.outerCollection');
    area.scrollTop = area.scrollHeight / 2;
  });
  await waitFor(app, async () => (await drawn(app)).includes(300), 'the middle of the outline');
  const middle = await app.browser.execute(() => {
    const area = document.querySelector('.outerCollection').getBoundingClientRect();
    const inside = [...document.querySelectorAll('.noteHolder[data-index]')].filter((holder) => {
      const box = holder.getBoundingClientRect();
      return box.top >= area.top && box.bottom <= area.bottom;
    });
    return Number(inside[Math.floor(inside.length / 3)].dataset.index);
  });
  await (await note(app, middle)).click();
  await app.browser.keys(['Control', 'End']);
  // Every animation started is recorded with where its item was (its first frame's shift) and
  // where it ends up.
  await app.browser.execute(() => {
    window.__animated = [];
    const animate = Element.prototype.animate;
    Element.prototype.animate = function (frames, ...rest) {
      const box = this.getBoundingClientRect();
      const shift = Number(/translate\([^,]*, *([-\d.e]+)px\)/.exec(frames[0].transform)?.[1]);
      window.__animated.push({ from: box.top + shift, to: box.top, height: box.height });
      return animate.call(this, frames, ...rest);
    };
  });
  await app.browser.keys(['Enter']);
  await waitFor(app, async () => (await focused(app)) === `note ${middle + 1}`, 'the new note');
  const { animated, area } = await app.browser.execute(() => {
    const box = document.querySelector('.outerCollection').getBoundingClientRect();
    return { animated: window.__animated, area: { top: box.top, bottom: box.bottom } };
  });
  assert.ok(animated.length > 0, 'the notes below the new one move');
  const seen = (top, height) => top + height > area.top && top < area.bottom;
  const unseen = animated.filter(
    ({ from, to, height }) => Number.isNaN(from) || (!seen(from, height) && !seen(to, height)),
  );
  assert.deepEqual(unseen, [], `animated out of the window ${JSON.stringify(area)}`);
});
