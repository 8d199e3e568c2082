import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { notesDb } from '../shared/data/notes-db';
import { useSqliteNotesDb } from '../shared/data/testing/sqlite-notes-db';
import { SortOrder } from '../shared/state/enums';
import type { PositionalOption, SortOption } from '../shared/state/menus';
import { CollectionNotes } from './collection-notes.svelte';
import { NoteSelection } from './note-selection.svelte';
import { ViewLoader, type PageSizes } from './view-loader.svelte';

vi.mock('../shared/data/notes-db', async () => {
  const { SqliteNotesDb } = await import('../shared/data/testing/sqlite-notes-db');
  return { notesDb: new SqliteNotesDb() };
});

const oldToNew: SortOption = {
  id: 1,
  name: 'Old to New',
  icon: '',
  isSortable: true,
  sort: SortOrder.DateAddedAscending,
};
const newToOld: SortOption = { ...oldToNew, id: 2, sort: SortOrder.DateAddedDescending };
const plan: PositionalOption = {
  id: 1,
  name: 'Plan',
  created_at: '',
  last_open: null,
  isSortable: false,
};

/** Collection 2 with notes 1 to 3, added in that order; positional 1 holds 3 then 1. */
const db = useSqliteNotesDb(
  notesDb,
  `
    INSERT INTO collections (name) VALUES ('Trip');
    INSERT INTO notes (content, created_at, collection_id) VALUES
      ('a', '2024-05-01 10:00:00', 2), ('b', '2024-05-02 10:00:00', 2), ('c', '2024-05-03 10:00:00', 2);
    INSERT INTO positionals (name, collection_id) VALUES ('Plan', 2);
    INSERT INTO positioned_notes VALUES (1, 3, 0, 0), (1, 1, 1, 1);
  `,
);

function loaderOfTrip(pages?: PageSizes) {
  const selection = new NoteSelection();
  const notes = new CollectionNotes(selection);
  return { selection, notes, loader: new ViewLoader(2, notes, pages) };
}

const ids = (notes: CollectionNotes) => notes.entries.map((entry) => entry.id);

/** Holds back the answer to the next read until `answer` is called. */
function holdNextRead() {
  const select = db.select.bind(db);
  let answer: () => void = () => undefined;
  vi.spyOn(db, 'select').mockImplementationOnce(async (query, values) => {
    await new Promise<void>((resolve) => (answer = resolve));
    return select(query, values);
  });
  return () => answer();
}

describe('ViewLoader', () => {
  it('fills the list with a date view or an outline, nothing selected, counting the reads', async () => {
    const { selection, notes, loader } = loaderOfTrip();
    await expect(loader.load(newToOld)).resolves.toBe(true);
    expect([ids(notes), notes.isOutline, notes.reads]).toEqual([[3, 2, 1], false, 1]);
    selection.toggle(notes.entries[0]!);
    await loader.load(plan);
    expect([ids(notes), notes.isOutline, notes.reads, selection.size]).toEqual([
      [3, 1],
      true,
      2,
      0,
    ]);
    expect(notes.entries[1]).toMatchObject({ position: 1, indents: 1 });
  });

  it('a late answer of an old load never overwrites a newer one', async () => {
    const { notes, loader } = loaderOfTrip();
    const answerOld = holdNextRead();
    const old = loader.load(plan);
    const latest = loader.load(newToOld);
    await expect(latest).resolves.toBe(true);
    expect(loader.loading).toBe(false);
    answerOld();
    await expect(old).resolves.toBe(false);
    expect([ids(notes), notes.isOutline, notes.reads]).toEqual([[3, 2, 1], false, 1]);
  });

  it('is loading until the latest load has answered, not an older one', async () => {
    const { notes, loader } = loaderOfTrip();
    const old = loader.load(oldToNew);
    const answerLatest = holdNextRead();
    const latest = loader.load(plan);
    await old;
    expect(loader.loading).toBe(true);
    answerLatest();
    await latest;
    expect([loader.loading, ids(notes)]).toEqual([false, [3, 1]]);
  });

  it('a failed read fails the load, leaves the list and ends the loading', async () => {
    const { notes, loader } = loaderOfTrip();
    await loader.load(oldToNew);
    db.run('DROP TABLE positioned_notes');
    await expect(loader.load(plan)).rejects.toMatch(/no such table/);
    expect([loader.loading, ids(notes), notes.reads]).toEqual([false, [1, 2, 3], 1]);
  });

  it('keeps the entry of a note read again unchanged', async () => {
    const { notes, loader } = loaderOfTrip();
    await loader.load(oldToNew);
    const [a, b] = notes.entries;
    db.run(
      "UPDATE notes SET content = 'b, edited', updated_at = '2030-01-01 00:00:00' WHERE id = 2",
    );
    await loader.load(newToOld);
    expect(notes.entries[2]).toBe(a);
    expect(notes.entries[1]).not.toBe(b);
    expect(notes.entries[1]?.content).toBe('b, edited');
  });

  describe('a page at a time', () => {
    beforeEach(() => vi.restoreAllMocks());
    afterEach(() => vi.restoreAllMocks());

    /** What the list showed, and whether the loader was busy, as each read was sent. */
    function watchReads(notes: CollectionNotes, loader: ViewLoader) {
      const seen: [number[], boolean][] = [];
      const select = db.select.bind(db);
      vi.spyOn(db, 'select').mockImplementation((query, values) => {
        seen.push([ids(notes), loader.loading]);
        return select(query, values);
      });
      return seen;
    }

    it('shows the first page at once and appends the rest as it is read, busy until the end', async () => {
      const { notes, loader } = loaderOfTrip({ first: 1, rest: 1 });
      const seen = watchReads(notes, loader);
      let settled = false;
      const done = loader.load(newToOld);
      void loader.whenLoaded().then(() => (settled = true));
      await expect(done).resolves.toBe(true);
      await Promise.resolve();
      expect(seen).toEqual([
        [[], true],
        [[3], true],
        [[3, 2], true],
        [[3, 2, 1], true],
      ]);
      expect([ids(notes), notes.reads, loader.loading, settled]).toEqual([
        [3, 2, 1],
        1,
        false,
        true,
      ]);
    });

    it('read again at once, the list keeps what it showed until every page is read', async () => {
      const { notes, loader } = loaderOfTrip({ first: 1, rest: 2 });
      await loader.load(plan);
      db.run('INSERT INTO positioned_notes VALUES (1, 2, 2, 0)');
      const seen = watchReads(notes, loader);
      await loader.load(plan, 'at once');
      expect(seen).toEqual([
        [[3, 1], true],
        [[3, 1], true],
      ]);
      expect([ids(notes), notes.reads]).toEqual([[3, 1, 2], 2]);
    });

    it('a load asked for between two pages ends the earlier one: none of its pages follow', async () => {
      const { notes, loader } = loaderOfTrip({ first: 1, rest: 1 });
      const select = db.select.bind(db);
      let answerSecondPage: () => void = () => undefined;
      vi.spyOn(db, 'select')
        .mockImplementationOnce(select)
        .mockImplementationOnce(async (query, values) => {
          await new Promise<void>((resolve) => (answerSecondPage = resolve));
          return select(query, values);
        });
      const old = loader.load(oldToNew);
      await vi.waitFor(() => expect(ids(notes)).toEqual([1]));
      const latest = loader.load(plan);
      await expect(latest).resolves.toBe(true);
      answerSecondPage();
      await expect(old).resolves.toBe(false);
      expect([ids(notes), notes.isOutline, loader.loading]).toEqual([[3, 1], true, false]);
    });
  });
});
