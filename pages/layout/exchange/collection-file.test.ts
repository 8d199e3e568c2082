import { describe, expect, it } from 'vitest';
import { fileNameOf, NOT_A_COLLECTION_FILE, readCollectionFile } from './collection-file';

describe('fileNameOf', () => {
  it.each([
    ['/tmp/exports/work.vellix', 'work.vellix'],
    ['C:\\Users\\me\\work.vellix', 'work.vellix'],
    ['plain.vellix', 'plain.vellix'],
  ])('%s gives %s', (path, name) => {
    expect(fileNameOf(path)).toBe(name);
  });
});

describe('readCollectionFile', () => {
  it('accepts an object with a named collection and keeps every member', () => {
    const text = JSON.stringify({
      version: '0.1.0',
      collection: { name: 'Work' },
      theme: { id: 4 },
    });
    expect(readCollectionFile(text)).toEqual({ file: JSON.parse(text) });
  });

  it.each([
    ['text that is not JSON', 'hello'],
    ['an empty file', ''],
    ['a JSON array', '[1,2]'],
    ['JSON null', 'null'],
    ['no "collection" member', '{"version":"0.1.0","notes":[]}'],
    ['a collection that is not an object', '{"collection":"Work"}'],
    ['a collection without a text name', '{"collection":{"name":7}}'],
  ])('refuses %s', (_case, text) => {
    expect(readCollectionFile(text)).toEqual({ error: NOT_A_COLLECTION_FILE });
  });
});
