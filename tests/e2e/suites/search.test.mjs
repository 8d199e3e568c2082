// Search in the real window: words, prefixes, phrases, accents and character references found,
// markup not; a result opened in a date view, in a positional and in Read-Only; Escape back to
// where the user was; the limit to the collection shown; edits, deletions, moves, imports, undo
// and writes by the sqlite3 client all reflected in the next search; queries that are not words.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  focused,
  hook,
  launch,
  note,
  openCollection,
  runSql,
  seedNotes,
  selectorTexts,
  typeText,
  view,
  waitFor,
} from './collection-helpers.mjs';
import { clickText } from './frame-support.mjs';

const apps = [];
afterEach(async () => {
  for (const app of apps.splice(0)) await app.close({ remove: true });
});

const PANEL = '.searchPanel';
const FIELD = '.searchPanel input.field';

const NOTES = [
  ['<div>Résumé for the <b>spring</b> interview</div>', '2024-01-01 10:00:00'],
  ['Packing list: <span>tent</span>&nbsp;and stove', '2024-01-02 10:00:00'],
  ['Fish &amp; chips on Friday', '2024-01-03 10:00:00'],
  ['interview notes<br>spring term', '2024-01-04 10:00:00'],
  ['A divided opinion', '2024-01-05 10:00:00'],
];

/** Starts the program with notes in collection 1 ("Vellix") and a second collection "Work". */
async function start(settings) {
  const app = await launch(apps, settings);
  seedNotes(app, NOTES);
  runSql(
    app,
    `INSERT INTO collections (id, name) VALUES (2, 'Work');
     INSERT INTO notes (content, collection_id) VALUES ('Spring budget review', 2);`,
  );
  return app;
}

async function openSearch(app, key = 'k') {
  await app.browser.keys(['Control', key]);
  await waitFor(
    app,
    () => app.browser.execute((f) => document.activeElement?.matches(f) ?? false, FIELD),
    'the search field to take the focus',
  );
}

/** Types `query` into the (emptied) search field and waits for its answer to be drawn. */
async function search(app, query) {
  const before = await answered(app);
  const emptied = await app.browser.execute((f) => {
    const field = document.querySelector(f);
    if (field.value === '') return false;
    field.value = '';
    field.dispatchEvent(new Event('input', { bubbles: true }));
    return true;
  }, FIELD);
  if (emptied)
    await waitFor(app, async () => (await answered(app)) > before, 'the emptied field to answer');
  const start = await answered(app);
  await typeText(app, query);
  await waitFor(app, async () => (await answered(app)) > start, `an answer to ${query}`);
  // Typing asks once a key; the last key's answer is the one drawn.
  let last = -1;
  while (last !== (await answered(app))) {
    last = await answered(app);
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
  return results(app);
}

function answered(app) {
  return app.browser.execute(
    (p) => Number(document.querySelector(p)?.dataset.answered ?? -1),
    PANEL,
  );
}

/** The results shown: group names and, per hit, its text with the highlighted words in [ ]. */
function results(app) {
  return app.browser.execute(() =>
    [...document.querySelectorAll('.searchPanel .group')].map((group) => ({
      collection: group.querySelector('.groupName').textContent,
      hits: [...group.querySelectorAll('.hit')].map((hit) =>
        [...hit.childNodes]
          .map((node) => (node.nodeName === 'MARK' ? `[${node.textContent}]` : node.textContent))
          .join(''),
      ),
    })),
  );
}

const hitTexts = async (app, query) =>
  (await search(app, query)).flatMap((group) => group.hits.map((hit) => hit.replace(/[[\]]/g, '')));

test('finds words, prefixes, phrases and accents in what notes show, never their markup', async () => {
  const app = await start();
  await openSearch(app);

  assert.deepEqual(await search(app, 'resume'), [
    { collection: 'Vellix', hits: ['[Résumé] for the spring interview'] },
  ]);
  // every word must match; the last one also as a prefix while typing
  assert.deepEqual((await hitTexts(app, 'spring interv')).sort(), [
    'Résumé for the spring interview',
    'interview notes spring term',
  ]);
  // the best match first (the shortest note here), grouped by collection in that order
  assert.deepEqual(await search(app, 'SPRING'), [
    { collection: 'Work', hits: ['[Spring] budget review'] },
    {
      collection: 'Vellix',
      hits: ['interview notes [spring] term', 'Résumé for the [spring] interview'],
    },
  ]);
  // a phrase matches its words in a row only
  assert.deepEqual(await hitTexts(app, '"spring interview"'), ['Résumé for the spring interview']);
  assert.deepEqual(await hitTexts(app, '"interview spring"'), []);
  // character references are their characters; markup is not text
  assert.deepEqual(await hitTexts(app, 'fish & chips'), ['Fish & chips on Friday']);
  assert.deepEqual(await hitTexts(app, 'tent stove'), ['Packing list: tent and stove']);
  for (const markup of ['span ', 'div ', 'nbsp ', 'amp ', 'br ']) {
    assert.deepEqual(await hitTexts(app, markup), [], `"${markup}" matched markup`);
  }
  assert.deepEqual(await hitTexts(app, 'divi'), ['A divided opinion']);
  assert.equal(await app.browser.$('.searchPanel .status').getText(), '1 note found');

  // what the index would read as its own syntax is read as plain words: never a failure (which
  // would leave the query unanswered), and the words found as words
  const asWords = [
    ['"spring', 3], // a stray quote is a space
    ['spring"', 3],
    ['AND', 1], // "tent and stove"
    ['NOT spring', 0],
    ['spring OR', 0],
    ['NEAR(spring term)', 0],
    ['col:spring', 0],
  ];
  for (const [query, count] of asWords) {
    assert.equal((await hitTexts(app, query)).length, count, query);
  }

  // a query without words shows nothing at all
  await search(app, 'spring');
  const before = await answered(app);
  await app.browser.execute((f) => {
    const field = document.querySelector(f);
    field.value = '* ( ) : ^ -';
    field.dispatchEvent(new Event('input', { bubbles: true }));
  }, FIELD);
  await waitFor(app, async () => (await answered(app)) > before, 'the wordless query to answer');
  assert.deepEqual(await results(app), []);
  assert.equal(
    await app.browser.execute(() => !!document.querySelector('.searchPanel .status')),
    false,
    'a query without words shows no status',
  );
});

test('Enter opens the result in a date view with the note focused; Escape goes back', async () => {
  const app = await start({ 'collection-views-1': view({ editModeId: 2 }) });
  await openCollection(app, { id: 1, name: 'Vellix' }, NOTES.length);
  await (await note(app, 0)).click();
  assert.equal(await focused(app), 'note 0');

  // Escape closes search and gives the focus back
  await openSearch(app);
  await typeText(app, 'stove');
  await app.browser.keys('Escape');
  await waitFor(app, async () => (await focused(app)) === 'note 0', 'the focus back in note 0');
  assert.equal(await app.browser.execute((p) => !!document.querySelector(p), PANEL), false);

  // Up/Down choose among the results, Enter opens the chosen one
  await openSearch(app);
  assert.equal((await search(app, 'interview')).flatMap((g) => g.hits).length, 2);
  await app.browser.keys('ArrowDown');
  const chosen = await app.browser.execute(() => document.querySelector('.hit.active').textContent);
  await app.browser.keys('Enter');
  await waitFor(
    app,
    () => app.browser.execute(() => document.activeElement?.classList.contains('noteContent')),
    'a note to take the focus',
  );
  assert.equal(await app.browser.execute(() => document.activeElement.textContent), chosen.trim());
  assert.equal(
    await app.browser.execute(() => document.activeElement.classList.contains('noteFound')),
    true,
  );
});

test('a result opens in the positional shown when it holds the note, else in a date order; Read-Only rings it', async () => {
  const app = await start();
  runSql(
    app,
    `INSERT INTO positionals (id, name, collection_id) VALUES (1, 'Plan', 1);
     INSERT INTO positioned_notes VALUES (1, 2, 0, 0), (1, 4, 1, 1);`,
  );
  const read = (settings) => hook(app, 'settings', 'setCollectionView', settings);

  // the positional holds "interview notes": it stays shown, the note focused in it
  await read(view({ editModeId: 2, viewCategoryId: 3, viewModeId: 1 }));
  await openSearch(app);
  await search(app, 'term');
  await app.browser.keys('Enter');
  await waitFor(
    app,
    () =>
      app.browser.execute(
        () => document.activeElement?.textContent === 'interview notesspring term',
      ),
    'the note to take the focus',
  );
  assert.equal((await selectorTexts(app)).view, 'Plan');

  // Read-Only, and the positional lacks the note: a date order shows it, ringed, unfocused
  await read(view({ editModeId: 3, viewCategoryId: 3, viewModeId: 1 }));
  await openSearch(app);
  await search(app, 'fish');
  await app.browser.keys('Enter');
  await waitFor(
    app,
    () =>
      app.browser.execute(
        () =>
          document.querySelector('.noteContent.noteFound')?.textContent ===
          'Fish & chips on Friday',
      ),
    'the found note to be ringed',
  );
  const viewShown = (await selectorTexts(app)).view;
  assert.notEqual(viewShown, 'Plan');
  assert.equal(
    await app.browser.execute(
      () => document.activeElement?.classList.contains('noteContent') ?? false,
    ),
    false,
  );
});

test('Ctrl+F on the collection page searches only its collection, until the limit is cleared', async () => {
  const app = await start();
  await openCollection(app, { id: 2, name: 'Work' });
  await openSearch(app, 'f');
  assert.deepEqual(await search(app, 'spring'), [
    { collection: 'Work', hits: ['[Spring] budget review'] },
  ]);
  const limitedAnswer = await answered(app);
  await app.browser.$('.searchPanel .limit input').click();
  await waitFor(
    app,
    async () => (await answered(app)) > limitedAnswer,
    'an answer without the limit',
  );
  assert.deepEqual((await results(app)).map((group) => group.collection).sort(), [
    'Vellix',
    'Work',
  ]);
  await app.browser.keys('Escape');

  // Ctrl+K (and File > Find Notes...) searches everywhere, with the limit offered
  await app.browser.$('button.fileButton').click();
  await clickText(app, '[role="menuitem"] span:first-child', 'Find Notes...');
  await waitFor(
    app,
    () => app.browser.execute((f) => document.activeElement?.matches(f) ?? false, FIELD),
    'the search field to take the focus',
  );
  assert.equal(await app.browser.$('.searchPanel .limit input').isSelected(), false);
  await app.browser.keys('Escape');
  await openSearch(app, 'k');
  assert.equal(await app.browser.$('.searchPanel .limit input').isSelected(), false);
  assert.equal((await search(app, 'spring')).length, 2);
});

test('edits, deletions, moves, imports, undo and the sqlite3 client are in the next search', async () => {
  const app = await start({ 'collection-views-1': view({ editModeId: 2 }) });
  await openCollection(app, { id: 1, name: 'Vellix' }, NOTES.length);

  // an edit typed into a note
  const fish = await note(app, 2);
  await fish.click();
  await app.browser.keys(['Control', 'End']);
  await typeText(app, ' with mushy peas');
  await app.browser.keys('Escape');
  await (await note(app, 0)).click(); // leaving the note stores it
  await openSearch(app);
  assert.deepEqual(await hitTexts(app, 'mushy'), ['Fish & chips on Friday with mushy peas']);
  await app.browser.keys('Escape');

  // a deletion, then its undo and redo
  const packing = await note(app, 1);
  await packing.click();
  await app.browser.execute(() => {
    const content = document.activeElement;
    content.textContent = '';
    content.dispatchEvent(new InputEvent('input', { bubbles: true }));
  });
  await (await note(app, 0)).click();
  await waitFor(
    app,
    () => app.sql("SELECT COUNT(*) AS n FROM notes WHERE content LIKE '%tent%'")[0].n === 0,
    'the emptied note to go',
  );
  await openSearch(app);
  assert.deepEqual(await hitTexts(app, 'tent'), []);
  await app.browser.keys('Escape');
  await app.browser.keys(['Control', 'z']);
  await waitFor(
    app,
    () => app.sql("SELECT COUNT(*) AS n FROM notes WHERE content LIKE '%tent%'")[0].n === 1,
    'the undo to bring the note back',
  );
  await openSearch(app);
  assert.deepEqual(await hitTexts(app, 'tent'), ['Packing list: tent and stove']);
  await app.browser.keys('Escape');

  // a move to another collection: found under its new collection
  const [{ id: fishId }] = app.sql("SELECT id FROM notes WHERE content LIKE 'Fish%'");
  await hook(app, 'data', 'moveNoteToCollection', { id: fishId }, 2);
  await openSearch(app);
  assert.deepEqual(
    (await search(app, 'mushy')).map((g) => g.collection),
    ['Work'],
  );
  await app.browser.keys('Escape');

  // an import
  await hook(app, 'data', 'importCollection', {
    version: '0.1.0',
    collection: {
      id: 9,
      name: 'Imported',
      note_count: 1,
      last_open: null,
      favorite: 0,
    },
    notes: [
      {
        id: 5,
        content: 'Quarterly <i>forecast</i>',
        created_at: '2024-01-01 10:00:00',
        updated_at: '2024-01-01 10:00:00',
        collection_id: 9,
      },
    ],
    positionals: [],
    positionedNotes: [],
  });
  await openSearch(app);
  assert.deepEqual(await search(app, 'forecast'), [
    { collection: 'Imported', hits: ['Quarterly [forecast]'] },
  ]);
  await app.browser.keys('Escape');

  // the sqlite3 client: insert, update and delete all succeed, and the next search agrees
  runSql(
    app,
    `INSERT INTO notes (content, collection_id) VALUES ('Written by <b>hand</b> elsewhere', 1);
     UPDATE notes SET content = 'Spring budget approved' WHERE content = 'Spring budget review';
     DELETE FROM notes WHERE content = 'A divided opinion';`,
  );
  await openSearch(app);
  assert.deepEqual(await hitTexts(app, 'hand'), ['Written by hand elsewhere']);
  assert.deepEqual(await hitTexts(app, 'approved'), ['Spring budget approved']);
  assert.deepEqual(await hitTexts(app, 'review'), []);
  assert.deepEqual(await hitTexts(app, 'divided'), []);
  assert.deepEqual(
    app.sql('SELECT COUNT(*) AS n FROM notes_search_pending'),
    [{ n: 0 }],
    'the queue is left empty',
  );
});

test('a word matching more notes than are ranked shows the best of its newest matches, all 50 once typing pauses', async () => {
  const app = await start();
  // Oldest: the best match of all. Then 2,000 weaker matches, the newest of them the best of those.
  runSql(
    app,
    `INSERT INTO notes (content, collection_id) VALUES ('kiwi kiwi kiwi', 1);
     WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1999)
     INSERT INTO notes (content, collection_id)
       SELECT 'A kiwi among many other words of filler text, number ' || i, 1 FROM n;
     INSERT INTO notes (content, collection_id) VALUES ('kiwi kiwi, newer', 1);`,
  );
  await openSearch(app);
  const shown = () =>
    app.browser.execute(() => document.querySelectorAll('.searchPanel .hit').length);

  let hits = await hitTexts(app, 'kiwi');
  assert.equal(hits[0], 'kiwi kiwi, newer');
  assert.equal(hits.includes('kiwi kiwi kiwi'), false, 'the oldest match is past the ranked ones');
  assert.equal(await app.browser.$('.searchPanel .status').getText(), 'The 50 best matches');
  // two letters alone list the newest matches, and say so
  await search(app, 'ki');
  assert.equal(await app.browser.$('.searchPanel .status').getText(), 'The 50 newest matches');
  hits = await hitTexts(app, 'kiwi');
  // the answer is drawn with what the window has room for, the rest once typing has paused
  await waitFor(app, async () => (await shown()) === 50, 'every one of the 50 hits to be drawn');

  // with no more matches than are ranked, the best of all comes first again
  runSql(app, `DELETE FROM notes WHERE content LIKE '%number 1'`);
  hits = await hitTexts(app, 'kiwi');
  assert.equal(hits[0], 'kiwi kiwi kiwi');
});
