// The home page: welcome or last-open collection, the two buttons and the two collection tables
// with their sorting, favourite stars and last-open cells.
import { test, after, before, describe } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Key } from 'webdriverio';
import {
  click,
  clickText,
  currentPath,
  data,
  eventually,
  execute,
  exists,
  goTo,
  launch,
  settle,
  shutDown,
  storeValue,
  textOf,
  textsOf,
  waitForPage,
} from './frame-support.mjs';

const headings = () => textsOf(app, '[data-page="home"] h2');

/** The rows of the table under the heading `heading`: [name, notes, last open] each. */
function tableRows(heading) {
  return app.browser.execute((heading) => {
    const title = [...document.querySelectorAll('[data-page="home"] h2')].find(
      (h) => h.textContent === heading,
    );
    const table = title?.nextElementSibling;
    if (!table) return null;
    return [...table.querySelectorAll('[role="button"]')].map((row) =>
      [...row.children].slice(1).map((cell) => cell.textContent.trim()),
    );
  }, heading);
}

const names = async (heading) => (await tableRows(heading))?.map((row) => row[0]) ?? null;

/** The header cells of the table under `heading`, each with the caret classes it shows. */
async function carets(heading) {
  const cells = await app.browser.execute((heading) => {
    const title = [...document.querySelectorAll('[data-page="home"] h2')].find(
      (h) => h.textContent === heading,
    );
    const header = title.nextElementSibling.firstElementChild;
    return [...header.querySelectorAll('button')].map((b) => [
      b.textContent.trim(),
      b.querySelector('i')?.className.replace(/\s*svelte-\S+/, '') ?? null,
    ]);
  }, heading);
  return {
    columns: cells.map(([column]) => column),
    ...Object.fromEntries(cells),
  };
}

async function clickHeader(heading, column) {
  await app.browser.execute(
    (heading, column) => {
      const title = [...document.querySelectorAll('[data-page="home"] h2')].find(
        (h) => h.textContent === heading,
      );
      [...title.nextElementSibling.firstElementChild.querySelectorAll('button')]
        .find((b) => b.textContent.trim() === column)
        .setAttribute('data-test-target', '');
    },
    heading,
    column,
  );
  await click(app, '[data-test-target]');
  await app.browser.execute(() =>
    document.querySelector('[data-test-target]')?.removeAttribute('data-test-target'),
  );
}

/** Shows the home page again so it reads the database afresh. */
async function reloadHome() {
  await goTo(app, '/settings');
  await goTo(app, '/');
  await eventually(headings, (h) => h.includes('Collections'), 'the collections were not shown');
}

let app;

describe('a fresh database', () => {
  before(async () => {
    app = await launch();
    await eventually(headings, (h) => h.includes('Collections'), 'the collections were not shown');
  });
  after(() => shutDown(app));

  test('welcomes the user with a " Vellix" link, no favourites and the seed collection', async () => {
    assert.deepEqual(await headings(), ['Welcome to Vellix!', 'Collections']);
    assert.equal(
      await textOf(app, '.welcome p'),
      'We created a collection for you so you can get started right away.',
    );
    assert.equal(
      await app.browser.execute(() => document.querySelector('.welcome button').textContent),
      ' Vellix',
    );
    assert.deepEqual(await tableRows('Collections'), [['Vellix', '0', '-']]);
    assert.deepEqual(await carets('Collections'), {
      columns: ['Name', 'Notes', 'Last Open'],
      Name: null,
      Notes: null,
      'Last Open': 'caret bi bi-caret-down-fill',
    });
    assert.equal(await textOf(app, 'header .title'), 'Home');
  });

  test('the " Vellix" link opens the seed collection; once opened it is the "Last Open"', async () => {
    await click(app, '.welcome button');
    await eventually(
      () => currentPath(app),
      (p) => p === '/collection',
      'the collection page did not open',
    );
    assert.deepEqual(await storeValue(app, 'collectionToOpen'), {
      id: 1,
      name: 'Vellix',
    });
    // What the collection page does when it has loaded a collection.
    await data(app, 'touchCollection', 1);
    await reloadHome();
    assert.deepEqual(await headings(), ['Last Open', 'Collections']);
    assert.equal(await textOf(app, '.welcome button'), 'Vellix');
    await click(app, '.welcome button');
    await eventually(
      () => currentPath(app),
      (p) => p === '/collection',
      'Last Open did not open it',
    );
  });

  test('the Quick Note and Create Collection buttons', async () => {
    await goTo(app, '/');
    await click(app, 'button.quickNote');
    await waitForPage(app, 'quicknote');
    await goTo(app, '/');
    await click(app, 'button.createCollection');
    await eventually(
      () => storeValue(app, 'showCreateCollection'),
      (v) => v === true,
      'the dialog was not asked for',
    );
    await app.browser.keys([Key.Escape]);
  });

  test('with no collection at all the heading and the table header stay', async () => {
    await data(app, 'deleteCollection', 1);
    await reloadHome();
    assert.deepEqual(await headings(), ['Welcome to Vellix!', 'Collections']);
    assert.deepEqual(await tableRows('Collections'), []);
    assert.deepEqual((await carets('Collections')).columns, ['Name', 'Notes', 'Last Open']);
  });
});

describe('collections to sort', () => {
  before(async () => {
    app = await launch();
    // Ids 2 to 5 after the seed collection 1 ("Vellix", no notes, never opened).
    for (const name of ['banana', 'Cherry', 'apple', 'Zebra'])
      await data(app, 'insertCollection', name);
    for (const [collection, notes] of [
      [2, 2],
      [3, 5],
      [4, 1],
      [5, 3],
    ]) {
      for (let i = 0; i < notes; i++) await data(app, 'insertNote', `note ${i}`, collection);
    }
    for (const [id, hoursAgo] of [
      [2, 1],
      [3, 2],
      [4, 3],
      [5, 4],
    ]) {
      await execute(
        app,
        "UPDATE collections SET last_open = datetime(CURRENT_TIMESTAMP, 'localtime', $1) WHERE id = $2",
        [`-${hoursAgo} hours`, id],
      );
    }
    await reloadHome();
  });
  after(() => shutDown(app));

  test('start by last open, newest first and never opened last', async () => {
    assert.deepEqual(await names('Collections'), ['banana', 'Cherry', 'apple', 'Zebra', 'Vellix']);
  });

  test('"Name" twice gives Z to A with the up caret, then "Notes" fewest first with the down caret', async () => {
    await clickHeader('Collections', 'Name');
    assert.deepEqual(await names('Collections'), ['Cherry', 'Vellix', 'Zebra', 'apple', 'banana']);
    assert.equal((await carets('Collections')).Name, 'caret bi bi-caret-down-fill');
    await clickHeader('Collections', 'Name');
    assert.deepEqual(await names('Collections'), ['banana', 'apple', 'Zebra', 'Vellix', 'Cherry']);
    assert.deepEqual(await carets('Collections'), {
      columns: ['Name', 'Notes', 'Last Open'],
      Name: 'caret bi bi-caret-up-fill',
      Notes: null,
      'Last Open': null,
    });
    await clickHeader('Collections', 'Notes');
    assert.deepEqual(await names('Collections'), ['Vellix', 'apple', 'banana', 'Zebra', 'Cherry']);
    assert.deepEqual(await carets('Collections'), {
      columns: ['Name', 'Notes', 'Last Open'],
      Name: null,
      Notes: 'caret bi bi-caret-down-fill',
      'Last Open': null,
    });
    await clickHeader('Collections', 'Notes');
    assert.deepEqual(await names('Collections'), ['Cherry', 'Zebra', 'banana', 'apple', 'Vellix']);
  });

  test('"Last Open" in its second direction puts the oldest and the never opened first', async () => {
    await clickHeader('Collections', 'Last Open');
    assert.deepEqual(await names('Collections'), ['banana', 'Cherry', 'apple', 'Zebra', 'Vellix']);
    await clickHeader('Collections', 'Last Open');
    assert.deepEqual(await names('Collections'), ['Vellix', 'Zebra', 'apple', 'Cherry', 'banana']);
    assert.equal((await carets('Collections'))['Last Open'], 'caret bi bi-caret-up-fill');
  });

  test('a star toggles the favourite without opening the row, and the lists follow', async () => {
    assert.equal((await headings()).includes('Favorites'), false);
    await app.browser.execute(() =>
      [...document.querySelectorAll('[role="button"]')]
        .find((row) => row.textContent.includes('apple'))
        .querySelector('.star')
        .setAttribute('data-test-star', ''),
    );
    await click(app, '[data-test-star]');
    await eventually(headings, (h) => h.includes('Favorites'), 'Favorites did not appear');
    assert.equal(await currentPath(app), '/');
    assert.deepEqual(await names('Favorites'), ['apple']);
    assert.deepEqual(app.sql('SELECT name FROM collections WHERE favorite = 1'), [
      { name: 'apple' },
    ]);

    // The all-collections table keeps its sort state (oldest first) over the fresh list.
    assert.deepEqual(await names('Collections'), ['Vellix', 'Zebra', 'apple', 'Cherry', 'banana']);

    // Unstarring from the favourites table removes the heading again.
    await click(app, '[data-page="home"] .star.favorite');
    await eventually(headings, (h) => !h.includes('Favorites'), 'Favorites stayed');
    assert.equal(await currentPath(app), '/');
    assert.deepEqual(app.sql('SELECT name FROM collections WHERE favorite = 1'), []);
  });

  test('a row opens its collection by click and by Enter', async () => {
    await clickText(app, '[data-page="home"] [role="button"] .name', 'Zebra');
    await eventually(
      () => currentPath(app),
      (p) => p === '/collection',
      'the row did not open',
    );
    assert.deepEqual(await storeValue(app, 'collectionToOpen'), {
      id: 5,
      name: 'Zebra',
    });
    await goTo(app, '/');
    await eventually(headings, (h) => h.includes('Collections'), 'the collections were not shown');
    await app.browser.execute(() =>
      [...document.querySelectorAll('[role="button"]')]
        .find((row) => row.textContent.includes('Cherry'))
        .focus(),
    );
    await app.browser.keys([Key.Enter]);
    await eventually(
      () => currentPath(app),
      (p) => p === '/collection',
      'Enter did not open the row',
    );
    assert.deepEqual(await storeValue(app, 'collectionToOpen'), {
      id: 3,
      name: 'Cherry',
    });
  });

  test('a focused star toggles by keyboard without opening the row', async () => {
    await goTo(app, '/');
    await eventually(headings, (h) => h.includes('Collections'), 'the collections were not shown');
    await app.browser.execute(() =>
      [...document.querySelectorAll('[role="button"]')]
        .find((row) => row.textContent.includes('banana'))
        .querySelector('.star')
        .focus(),
    );
    await app.browser.keys([Key.Enter]);
    await eventually(headings, (h) => h.includes('Favorites'), 'Favorites did not appear');
    await settle();
    assert.equal(await currentPath(app), '/');
    assert.deepEqual(await names('Favorites'), ['banana']);
  });

  test('a collection opened 11 hours ago shows a time, one opened 13 hours ago a date', async () => {
    for (const [id, hoursAgo] of [
      [2, 11],
      [3, 13],
    ]) {
      await execute(
        app,
        "UPDATE collections SET last_open = datetime(CURRENT_TIMESTAMP, 'localtime', $1) WHERE id = $2",
        [`-${hoursAgo} hours`, id],
      );
    }
    await reloadHome();
    const rows = Object.fromEntries(
      (await tableRows('Collections')).map(([name, , lastOpen]) => [name, lastOpen]),
    );
    assert.match(rows.banana, /^\d{1,2}:\d{2}\s[AP]M$/);
    assert.match(rows.Cherry, /^[A-Z][a-z]{2} \d{1,2}, \d{4}$/);
    assert.equal(rows.Vellix, '-');
  });
});

describe('a notes.db that cannot be opened', () => {
  const NOT_A_DATABASE = 'These are notes, but not a database.\n'.repeat(200);
  let home;
  before(async () => {
    home = mkdtempSync(join(tmpdir(), 'vellix-e2e-'));
    mkdirSync(join(home, 'data', 'Vellix'), { recursive: true });
    writeFileSync(join(home, 'data', 'Vellix', 'notes.db'), NOT_A_DATABASE);
    app = await launch({ home });
  });
  after(() => shutDown(app));

  test('says the notes could not be read, with why, instead of an empty welcome; the file is kept', async () => {
    await eventually(
      headings,
      (h) => h.includes('Your notes could not be read'),
      'the failure was not shown',
    );
    assert.equal((await headings()).includes('Welcome to Vellix!'), false);
    assert.match(await textOf(app, '.readFailure'), /not a database/);
    assert.equal(readFileSync(join(home, 'data', 'Vellix', 'notes.db'), 'utf8'), NOT_A_DATABASE);
  });
});
