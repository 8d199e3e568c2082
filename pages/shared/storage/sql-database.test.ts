import { describe, expect, it } from 'vitest';
import { useFakeHost, withoutIds } from '../testing/fake-host';
import { insertIdOf, SqlDatabase } from './sql-database';

const host = useFakeHost();

const insert = 'INSERT INTO notes (content, collection_id) VALUES ($1, $2)';

/** Lets a command through: it waits (a few promise steps) until its database is open. */
const sent = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('SqlDatabase commands on the wire', () => {
  const db = SqlDatabase.get('sqlite:notes.db');
  it.each([
    [
      'load',
      () => SqlDatabase.load('sqlite:notes.db'),
      { cmd: 'plugin:sql|load', db: 'sqlite:notes.db' },
    ],
    [
      'execute',
      () => db.execute(insert, ['<p>hi</p>', 1]),
      { cmd: 'plugin:sql|execute', db: 'sqlite:notes.db', query: insert, values: ['<p>hi</p>', 1] },
    ],
    [
      'execute without values',
      () => db.execute('DELETE FROM notes'),
      { cmd: 'plugin:sql|execute', db: 'sqlite:notes.db', query: 'DELETE FROM notes', values: [] },
    ],
    [
      'select without values',
      () => db.select('SELECT * FROM collections'),
      {
        cmd: 'plugin:sql|select',
        db: 'sqlite:notes.db',
        query: 'SELECT * FROM collections',
        values: [],
      },
    ],
    [
      'batch, with an insert id reference',
      () =>
        db.batch([
          { query: insert, values: ['a', 1] },
          { query: insert, values: ['b', insertIdOf(0)] },
        ]),
      {
        cmd: 'plugin:sql|batch',
        db: 'sqlite:notes.db',
        statements: [
          { query: insert, values: ['a', 1] },
          { query: insert, values: ['b', { insertIdOf: 0 }] },
        ],
      },
    ],
    [
      'close one database',
      () => db.close('sqlite:other.db'),
      { cmd: 'plugin:sql|close', db: 'sqlite:other.db' },
    ],
    ['close every database', () => db.close(), { cmd: 'plugin:sql|close' }],
    ['undo', () => db.walkHistory('undo'), { cmd: 'plugin:sql|undo', db: 'sqlite:notes.db' }],
    ['redo', () => db.walkHistory('redo'), { cmd: 'plugin:sql|redo', db: 'sqlite:notes.db' }],
    ['history', () => db.historyLabels(), { cmd: 'plugin:sql|history', db: 'sqlite:notes.db' }],
  ])('%s', async (_name, call, expected) => {
    void call();
    await sent();
    expect(withoutIds(host.last())).toEqual(expected);
  });

  it('get sends nothing', () => {
    expect(SqlDatabase.get('sqlite:notes.db').path).toBe('sqlite:notes.db');
    expect(host.sent).toEqual([]);
  });
});

describe('SqlDatabase answers', () => {
  it('load takes its path from the answer', async () => {
    const loaded = SqlDatabase.load('sqlite:notes.db');
    host.succeed(host.last(), 'sqlite:answered.db');
    await expect(loaded).resolves.toEqual(new SqlDatabase('sqlite:answered.db'));
  });

  it('execute reads [rows affected, last insert id]', async () => {
    const result = SqlDatabase.get('sqlite:notes.db').execute(insert, ['x', 1]);
    await sent();
    host.succeed(host.last(), [1, 42]);
    await expect(result).resolves.toEqual({ rowsAffected: 1, lastInsertId: 42 });
  });

  it('select resolves the rows unchanged', async () => {
    const rows = [{ id: 1, name: 'First', last_open: null, 'COUNT(*)': 3 }];
    const result = SqlDatabase.get('sqlite:notes.db').select('SELECT 1');
    await sent();
    host.succeed(host.last(), rows);
    await expect(result).resolves.toEqual(rows);
  });

  it('batch reads one [rows affected, last insert id] per statement', async () => {
    const result = SqlDatabase.get('sqlite:notes.db').batch([
      { query: insert, values: ['x', 1] },
      { query: 'DELETE FROM notes', values: [] },
    ]);
    await sent();
    host.succeed(host.last(), [
      [1, 42],
      [3, 42],
    ]);
    await expect(result).resolves.toEqual([
      { rowsAffected: 1, lastInsertId: 42 },
      { rowsAffected: 3, lastInsertId: 42 },
    ]);
  });

  it('rejects with the host error text', async () => {
    const result = SqlDatabase.get('sqlite:never.db').execute('DELETE FROM notes');
    await sent();
    host.fail(host.last(), 'database sqlite:never.db not loaded');
    await expect(result).rejects.toBe('database sqlite:never.db not loaded');
  });
});

describe('SqlDatabase.opening', () => {
  it('sends the load at once and each command only once the database is open', async () => {
    const db = SqlDatabase.opening('sqlite:notes.db');
    const rows = db.select('SELECT 1');
    await sent();
    expect(host.sent.map(withoutIds)).toEqual([{ cmd: 'plugin:sql|load', db: 'sqlite:notes.db' }]);
    host.succeed(host.last(), 'sqlite:notes.db');
    await sent();
    expect(withoutIds(host.last())).toMatchObject({ cmd: 'plugin:sql|select', query: 'SELECT 1' });
    host.succeed(host.last(), [{ 1: 1 }]);
    await expect(rows).resolves.toEqual([{ 1: 1 }]);
  });

  it('a failed opening fails every command with its text, and sends none of them', async () => {
    const db = SqlDatabase.opening('sqlite:notes.db');
    const wrote = db.execute('DELETE FROM notes');
    const loaded = db.whenLoaded();
    host.fail(host.last(), 'while executing migrations: disk I/O error');
    await expect(wrote).rejects.toBe('while executing migrations: disk I/O error');
    await expect(loaded).rejects.toBe('while executing migrations: disk I/O error');
    expect(host.sent).toHaveLength(1);
  });
});
