// Notes of a positional drawn by their theme in the real window: list labels numbered level by
// level, margins, per-level styling, the warning of a note deeper than the theme allows, and the
// indent keys. The positional and its placements are made through the data layer.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  chooseFromMenu,
  focused,
  hook,
  launch,
  runSql,
  note,
  openCollection,
  screenshot,
  selectorTexts,
  view,
  waitFor,
  waitForRows,
  waitForSettings,
} from './collection-helpers.mjs';

// Each test closes what it started: one program window at a time on the display.
const apps = [];
afterEach(async () => {
  for (const app of apps.splice(0)) await app.close({ remove: true });
});

const DEPTHS = [0, 1, 1, 2, 0, 1, 6, 0];

/**
 * Starts on a positional "Plan" of collection 1 whose notes sit at DEPTHS, stored at positions
 * with gaps (0, 2, 4, …); the page opens on it in mode `editModeId` with theme `themeId`.
 */
async function outline({ themeId = 1, editModeId = 2, dark = true } = {}) {
  const app = await launch(apps, { 'color-mode': dark });
  const { lastInsertId: positional } = await hook(app, 'data', 'insertPositional', 'Plan', 1);
  for (const [index, depth] of DEPTHS.entries()) {
    const { lastInsertId: noteId } = await hook(app, 'data', 'insertNote', `Step ${index + 1}`, 1);
    await hook(app, 'data', 'insertPositionedNote', positional, noteId, index * 2, depth);
  }
  await hook(
    app,
    'settings',
    'setCollectionView',
    view({ editModeId, viewCategoryId: 3, viewModeId: positional, themeId }),
  );
  await openCollection(app, undefined, DEPTHS.length);
  return { app, positional };
}

/** For each holder: its margin, its label (text, or "info" for the warning, or null) and the note's look. */
const drawn = (app) =>
  app.browser.execute(() =>
    [...document.querySelectorAll('.noteHolder')].map((holder) => {
      const label = holder.querySelector('.label');
      const content = getComputedStyle(holder.querySelector('.noteContent'));
      return {
        margin: getComputedStyle(holder).marginLeft,
        label: label ? (label.querySelector('.bi-info-circle') ? 'info' : label.textContent) : null,
        labelSize: label ? getComputedStyle(label).fontSize : null,
        weight: content.fontWeight,
        background: content.backgroundColor,
      };
    }),
  );

const column = (rows, key) => rows.map((row) => row[key]);
const MARGINS = ['0px', '32px', '32px', '64px', '0px', '32px', '192px', '0px'];

test('Bulleted: glyphs by level, margins per step, the warning past the limit; positions renumbered', async () => {
  const { app, positional } = await outline();
  assert.deepEqual(await selectorTexts(app), {
    mode: 'Free-Edit',
    view: 'Plan',
    theme: 'Bulleted',
  });
  const rows = await drawn(app);
  assert.deepEqual(column(rows, 'label'), ['●', '■', '■', '○', '●', '■', 'info', '●']);
  assert.deepEqual(column(rows, 'margin'), MARGINS);
  // Levels 1 to 4 draw their glyph at 12 px.
  assert.deepEqual(column(rows, 'labelSize').slice(0, 4), ['17.6px', '12px', '12px', '12px']);
  assert.equal(
    await app.browser.$('.label .bi-info-circle').getAttribute('title'),
    'Note indents exceeds theme indent limit. To fix either edit the theme indent limit or unindent this note.',
  );
  await waitForRows(
    app,
    `SELECT position FROM positioned_notes WHERE positional_id = ${positional} ORDER BY position`,
    (r) => r.map((row) => row.position).join() === '0,1,2,3,4,5,6,7',
    'positions 0 to 7',
  );
  await screenshot(app, '/tmp/vellix-shots/positional-bulleted-dark.png');
});

test('choosing a theme relabels, restyles and stores it; Bubbly draws bubbles and no labels', async () => {
  const { app } = await outline({ dark: false });
  await chooseFromMenu(app, 'Theme', 'Ordered List');
  let rows = await drawn(app);
  assert.deepEqual(column(rows, 'label'), ['I.', 'A.', 'B.', '1.', 'II.', 'A.', 'info', 'III.']);
  assert.deepEqual(column(rows, 'margin'), MARGINS);
  await waitForSettings(app, (f) => f['collection-views-1']?.themeId === 2, 'stored theme 2');
  await screenshot(app, '/tmp/vellix-shots/positional-ordered-light.png');

  await chooseFromMenu(app, 'Theme', 'Bubbly');
  rows = await drawn(app);
  assert.equal(await app.browser.$('.label').isExisting(), false);
  assert.deepEqual(column(rows, 'weight'), Array(8).fill('600'));
  assert.deepEqual(column(rows, 'background'), [
    'rgb(25, 130, 252)',
    'rgb(152, 0, 179)',
    'rgb(152, 0, 179)',
    'rgb(67, 204, 71)',
    'rgb(25, 130, 252)',
    'rgb(152, 0, 179)',
    'rgb(204, 0, 0)',
    'rgb(25, 130, 252)',
  ]);
  assert.deepEqual(column(rows, 'margin'), [
    '0px',
    '16px',
    '16px',
    '32px',
    '0px',
    '16px',
    '96px',
    '0px',
  ]);
  await screenshot(app, '/tmp/vellix-shots/positional-bubbly-light.png');

  // Back under a limit of 5, the note at depth 6 gets the plain note look.
  await chooseFromMenu(app, 'Theme', 'Bulleted');
  rows = await drawn(app);
  assert.equal(rows[6].label, 'info');
  assert.deepEqual([rows[6].weight, rows[6].background], ['400', 'rgb(235, 235, 235)']);
});

test("Tab and Shift+Tab change a note's depth within the theme's limit and store it", async () => {
  const { app, positional } = await outline({ themeId: 2 });
  const indentsOf = (noteId) =>
    app.sql(
      `SELECT indents FROM positioned_notes WHERE positional_id = ${positional} AND note_id = ${noteId}`,
    )[0].indents;

  await (await note(app, 4)).click();
  await app.browser.keys(['Tab']);
  await waitForRows(
    app,
    `SELECT indents FROM positioned_notes WHERE note_id = 5`,
    ([r]) => r.indents === 1,
    'depth 1',
  );
  assert.equal(await focused(app), 'note 4');
  // Level 1 continues after the deeper Step 4: Steps 2 and 3 were A. and B.
  assert.equal((await drawn(app))[4].label, 'C.');

  await app.browser.keys(['Shift', 'Tab']);
  await app.browser.keys(['Shift', 'Tab']);
  await waitForRows(
    app,
    `SELECT indents FROM positioned_notes WHERE note_id = 5`,
    ([r]) => r.indents === 0,
    'depth 0',
  );
  assert.equal((await drawn(app))[4].label, 'II.');

  // Step 4 at depth 2: Ctrl+ArrowRight twice reaches the limit of 4, a third press does nothing.
  await (await note(app, 3)).click();
  for (let i = 0; i < 3; i++) await app.browser.keys(['Control', 'ArrowRight']);
  await waitFor(app, async () => indentsOf(4) === 4, 'depth 4');
  assert.equal((await drawn(app))[3].margin, '128px');
});

test('in a date view no note has a label, margin or theme styling, and Tab keeps the focus', async () => {
  const { app } = await outline({ themeId: 3 });
  await chooseFromMenu(app, 'View', 'Old to New', 0);
  await waitFor(app, async () => (await selectorTexts(app)).view === 'Old to New', 'the date view');
  const rows = await drawn(app);
  assert.deepEqual(column(rows, 'label'), Array(8).fill(null));
  assert.deepEqual(column(rows, 'margin'), Array(8).fill('0px'));
  assert.deepEqual(column(rows, 'background'), Array(8).fill('rgb(30, 30, 30)'));

  await (await note(app, 0)).click();
  await app.browser.keys(['Tab']);
  assert.equal(await focused(app), 'note 0');
});

test('a label stands on the first line of its note: each theme, both colour sets, every depth, tall and wrapped notes', async () => {
  const notes = [
    ['One line', 0],
    ['Three<br>lines<br>here', 1],
    [
      'A long note that wraps over several lines because it keeps going, far past the width of the page, so that its label has lines to drift along',
      2,
    ],
    ['<b>Bold</b> start', 3],
    ['Back at the top', 0],
    ['Deep <i>and</i> tall<br>second line', 4],
  ];
  for (const [themeId, name, labelled] of [
    [1, 'bulleted', true],
    [2, 'ordered-list', true],
    [3, 'bubbly', false],
  ]) {
    for (const dark of [true, false]) {
      const app = await launch(apps, { 'color-mode': dark });
      const { lastInsertId: positional } = await hook(app, 'data', 'insertPositional', 'Plan', 1);
      runSql(
        app,
        notes
          .map(
            ([content, depth], index) =>
              `INSERT INTO notes (id, content, collection_id) VALUES (${index + 1}, '${content}', 1);
             INSERT INTO positioned_notes VALUES (${positional}, ${index + 1}, ${index}, ${depth});`,
          )
          .join('\n'),
      );
      await hook(
        app,
        'settings',
        'setCollectionView',
        view({ editModeId: 3, viewCategoryId: 3, viewModeId: positional, themeId }),
      );
      await openCollection(app, undefined, notes.length);
      // Where each label's baseline and its note's first baseline lie: an empty inline block
      // stands on the baseline of the line it starts.
      const baselines = await app.browser.execute(() =>
        [...document.querySelectorAll('.noteHolder')].map((holder) => {
          const label = holder.querySelector('.label');
          if (!label) return null;
          const probe = (element) => {
            const mark = document.createElement('span');
            mark.style.cssText = 'display:inline-block;width:0;height:0';
            element.prepend(mark);
            const y = mark.getBoundingClientRect().top;
            mark.remove();
            return y;
          };
          return { label: probe(label), note: probe(holder.querySelector('.noteContent')) };
        }),
      );
      const where = `${name} ${dark ? 'dark' : 'light'}`;
      assert.equal(
        baselines.filter(Boolean).length,
        labelled ? notes.length : 0,
        `${where}: labels shown`,
      );
      for (const [index, line] of baselines.entries()) {
        if (!line) continue;
        assert.ok(
          Math.abs(line.label - line.note) <= 1,
          `${where}, note ${index + 1}: label ${line.label}, first line ${line.note}`,
        );
      }
      await screenshot(app, `/tmp/vellix-shots/labels-${name}-${dark ? 'dark' : 'light'}.png`);
      await app.close({ remove: true });
      apps.splice(apps.indexOf(app), 1);
    }
  }
});
