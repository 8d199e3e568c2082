// Outlines going out as Markdown and OPML and coming back in, through the real dialogs and the
// real GTK file dialogs; the written files read by parsers that are not the program's (cmark,
// the CommonMark reference, and Python's XML parser); and an outline pasted into a note.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Key } from 'webdriverio';
import { answerFileDialog } from '../harness/file-dialog.mjs';
import {
  click,
  clickText,
  data,
  eventually,
  exists,
  goTo,
  launch,
  shutDown,
  typeKeys,
  waitForText,
} from './frame-support.mjs';
import { choose, chosen, storedThemesWhen } from './themes-exchange-support.mjs';

const EXPORT = '[role="dialog"][aria-label="Export As..."]';
const IMPORT = '[role="dialog"][aria-label="Import"]';
const COLLECTION_INPUT = `${IMPORT} #importCollectionName`;

const folder = mkdtempSync(join(tmpdir(), 'vellix-outline-'));

// Levels labelled with numerals, discs, capital letters, lower Roman numerals and arrows.
const label = (value) => ({ name: String(value), value, demo: '' });
const MIXED = {
  id: 40,
  system: false,
  name: 'Mixed',
  maxIndents: 4,
  noteThemes: [2, 5, 1, 4, 8].map((style) => ({ label: label(style) })),
};

// Every label kind, five levels, and every kept formatting.
const FIXTURE = [
  [0, '<b>Plan</b> for the <i>week</i>'],
  [1, 'first line<br>second line'],
  [2, '<u>underlined</u> and <s>struck</s>'],
  [3, '<b><i>bold italic</i></b> &amp; a &lt;tag&gt;'],
  [4, 'deepest <b>one</b>'],
  [4, '1986. a year'],
  [3, '<i>back up</i>'],
  [1, 'second <b><u>child</u></b>'],
  [0, 'last top'],
];

let app;
let outlineCollection;
before(async () => {
  app = await launch();
  outlineCollection = (await data(app, 'insertCollection', 'Outline')).lastInsertId;
  const positional = (await data(app, 'insertPositional', 'Fixture', outlineCollection))
    .lastInsertId;
  for (const [position, [depth, markup]] of FIXTURE.entries()) {
    const note = (await data(app, 'insertNote', markup, outlineCollection)).lastInsertId;
    await data(app, 'insertPositionedNote', positional, note, position, depth);
  }
  await data(app, 'touchCollection', outlineCollection);
  await app.browser.executeAsync(
    (mixed, view, done) => {
      const { settings } = window.__vellixTestHooks;
      settings
        .getThemeList()
        .then((list) => settings.setThemeList([...list, mixed]))
        .then(() => settings.setCollectionView(view))
        .then(() => done());
    },
    MIXED,
    {
      id: outlineCollection,
      name: 'Outline',
      editModeId: 2,
      viewCategoryId: 3,
      viewModeId: positional,
      themeId: MIXED.id,
    },
  );
  await storedThemesWhen(app, (list) => list.length === 4, 'the user theme was not stored');
});
after(() => shutDown(app));

async function openDialog(key, selector) {
  await goTo(app, '/');
  await app.browser.keys([Key.Ctrl, key]);
  await eventually(() => exists(app, selector), Boolean, `${selector} did not open`);
}

/**
 * Exports positional `positional` of collection `collection` as `type`, answering the save dialog
 * with `typed`; the file written is `written`. Gives its text.
 */
async function exportOutline({ collection, positional, type, typed, written }) {
  await openDialog('e', EXPORT);
  await eventually(
    () => chosen(app, 'Collection to Export'),
    (c) => c !== null,
    'no collection',
  );
  await choose(app, 'File Type', type);
  await choose(app, 'Collection to Export', collection);
  await eventually(
    () => chosen(app, 'Positional to Export'),
    (p) => p === positional,
    `${positional} is not chosen`,
  );
  await click(app, `${EXPORT} .exportButton`);
  await answerFileDialog('Export To', join(folder, typed));
  await waitForText(app, `${EXPORT} .outcome`, `Exported to ${written}.`);
  await click(app, `${EXPORT} button[aria-label="Close"]`);
  const path = join(folder, written);
  assert.ok(existsSync(path), `${path} was not written`);
  return readFileSync(path, 'utf8');
}

/** Imports the file `name` of the test folder as collection `as`; the collection page opens. */
async function importOutline(name, as, prefilled) {
  await openDialog('i', IMPORT);
  await clickText(app, `${IMPORT} button`, 'Choose File');
  await answerFileDialog('Import', join(folder, name));
  await eventually(
    () =>
      app.browser
        .$(COLLECTION_INPUT)
        .getValue()
        .catch(() => null),
    (value) => value === prefilled,
    'the collection name was not filled in from the file name',
  );
  await app.browser.execute((selector) => {
    const field = document.querySelector(selector);
    field.value = '';
    field.dispatchEvent(new Event('input', { bubbles: true }));
    field.focus();
  }, COLLECTION_INPUT);
  await typeKeys(app, as);
  await click(app, `${IMPORT} .importButton`);
  await eventually(
    () => exists(app, IMPORT),
    (shown) => !shown,
    'the import did not finish',
  );
}

/** The positionals of collection `name` with their notes as [depth, markup], by position. */
function storedOutline(name) {
  const rows = app.sql(
    `SELECT p.name AS positional, pn.position, pn.indents, n.content FROM collections c
     JOIN positionals p ON p.collection_id = c.id
     JOIN positioned_notes pn ON pn.positional_id = p.id JOIN notes n ON n.id = pn.note_id
     WHERE c.name = '${name.replace(/'/g, "''")}' ORDER BY p.id, pn.position`,
  );
  return {
    positionals: [...new Set(rows.map((row) => row.positional))],
    positions: rows.map((row) => row.position),
    notes: rows.map((row) => [row.indents, row.content]),
  };
}

/** Python's own XML parser over a document: each element as [depth, tag, text attribute]. */
function pythonElements(xml) {
  const script = `
import sys, json, xml.etree.ElementTree as ET
root = ET.fromstring(sys.stdin.read())
out = []
def walk(e, d):
    out.append([d, e.tag, e.get("text")])
    for c in e: walk(c, d + 1)
walk(root, 0)
print(json.dumps(out))`;
  return JSON.parse(execFileSync('python3', ['-c', script], { input: xml, encoding: 'utf8' }));
}

let markdown;
let opml;

test('Markdown export: a name without extension gets ".md"; cmark reads the same nesting', async () => {
  markdown = await exportOutline({
    collection: 'Outline',
    positional: 'Fixture',
    type: 'Markdown (.md)',
    typed: 'fixture',
    written: 'fixture.md',
  });
  // cmark, the CommonMark reference parser, as XML, read back with Python's XML parser.
  const tree = execFileSync('cmark', ['--to', 'xml'], { input: markdown, encoding: 'utf8' });
  // document > list > item > list > item …: an item of depth d is 2 + 2d elements down.
  const itemDepths = pythonElements(tree.replace(/<!DOCTYPE[^>]*>/, ''))
    .filter(([, tag]) => tag.endsWith('item'))
    .map(([depth]) => (depth - 2) / 2);
  assert.deepEqual(
    itemDepths,
    FIXTURE.map(([depth]) => depth),
  );
  assert.match(tree, /list type="ordered"[^>]*>\s*<item>\s*<paragraph>\s*<strong>/);
  assert.match(tree, /<html_inline[^>]*>&lt;u&gt;<\/html_inline>/);
  // The levels' lists in the order they open: numerals, discs, letters, Roman numerals, arrows.
  assert.deepEqual(
    [...tree.matchAll(/<list type="(\w+)"/g)].slice(0, 5).map((match) => match[1]),
    ['ordered', 'bullet', 'ordered', 'ordered', 'bullet'],
  );
  assert.match(tree, /<linebreak \/>/);
  assert.match(tree, /<strikethrough>|~~struck~~/);
});

test('OPML export: a name without extension gets ".opml"; Python reads the same outline', async () => {
  opml = await exportOutline({
    collection: 'Outline',
    positional: 'Fixture',
    type: 'OPML (.opml)',
    typed: 'fixture',
    written: 'fixture.opml',
  });
  const elements = pythonElements(opml);
  assert.deepEqual(elements.slice(0, 4), [
    [0, 'opml', null],
    [1, 'head', null],
    [2, 'title', null],
    [1, 'body', null],
  ]);
  assert.deepEqual(
    elements.filter(([, tag]) => tag === 'outline').map(([depth, , text]) => [depth - 2, text]),
    FIXTURE,
  );
});

test('importing the Markdown stores the outline, and exporting it again gives the same bytes', async () => {
  await importOutline('fixture.md', 'From Markdown', 'fixture');
  const stored = storedOutline('From Markdown');
  assert.deepEqual(stored.positionals, ['fixture']);
  assert.deepEqual(stored.positions, [0, 1, 2, 3, 4, 5, 6, 7, 8]);
  assert.deepEqual(stored.notes, FIXTURE);
  const again = await exportOutline({
    collection: 'From Markdown',
    positional: 'fixture',
    type: 'Markdown (.md)',
    typed: 'again.md',
    written: 'again.md',
  });
  assert.equal(again, markdown);
});

test('importing the OPML stores the outline, and exporting it again gives the same bytes', async () => {
  await importOutline('fixture.opml', 'From OPML', 'fixture');
  const stored = storedOutline('From OPML');
  assert.deepEqual(stored.positionals, ['Fixture']);
  assert.deepEqual(stored.notes, FIXTURE);
  const again = await exportOutline({
    collection: 'From OPML',
    positional: 'Fixture',
    type: 'OPML (.opml)',
    typed: 'again.opml',
    written: 'again.opml',
  });
  assert.equal(again, opml);
});

test('an outline pasted into a note becomes notes below it at their depths, undone in one step', async () => {
  const before = storedOutline('Outline').notes;
  await app.browser.execute((c) => window.__vellixTestHooks.state.openCollection(c), {
    id: outlineCollection,
    name: 'Outline',
  });
  const second = '.noteHolder[data-index="1"] .noteContent';
  await eventually(() => exists(app, second), Boolean, 'the outline was not drawn');
  await app.browser.execute((selector) => {
    const note = document.querySelector(selector);
    note.focus();
    const data = new DataTransfer();
    data.setData('text/plain', '- pasted <one>\n  - pasted two\n\t\tpasted three\n- pasted four');
    note.dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }),
    );
  }, second);
  const expected = [
    ...before.slice(0, 2),
    [1, 'pasted &lt;one&gt;'],
    [2, 'pasted two'],
    [3, 'pasted three'],
    [1, 'pasted four'],
    ...before.slice(2),
  ];
  await eventually(
    () => storedOutline('Outline').notes,
    (notes) => JSON.stringify(notes) === JSON.stringify(expected),
    'the pasted notes were not stored below the note',
  );
  assert.deepEqual(storedOutline('Outline').positions, [...expected.keys()]);
  await app.browser.keys(['Control', 'z']);
  await eventually(
    () => storedOutline('Outline').notes,
    (notes) => JSON.stringify(notes) === JSON.stringify(before),
    'one undo did not take the paste back',
  );
  assert.equal(app.sql("SELECT count(*) AS n FROM notes WHERE content LIKE 'pasted%'")[0].n, 0);
});
