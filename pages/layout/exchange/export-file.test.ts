import { beforeEach, describe, expect, it, vi } from 'vitest';
import { save } from '../../shared/bridge/dialog';
import { writeTextFile } from '../../shared/bridge/fs';
import { exportCollection, getCollectionNotes, getPositionedNotes } from '../../shared/data';
import type { Theme } from '../../shared/state';
import {
  EMPTY_EXPORT,
  exportAsText,
  exportAsVellix,
  exportedText,
  exportFailedText,
  NO_FILE_CHOSEN,
} from './export-file';

vi.mock('../../shared/bridge/dialog', () => ({ save: vi.fn() }));
vi.mock('../../shared/bridge/fs', () => ({ writeTextFile: vi.fn() }));
vi.mock('../../shared/data', () => ({
  exportCollection: vi.fn(),
  getCollectionNotes: vi.fn(),
  getPositionedNotes: vi.fn(),
}));

const collection = { id: 4, name: 'Trip', note_count: 2, last_open: null, favorite: 0 };
const theme: Theme = { id: 30, system: false, name: 'Mine', maxIndents: 2 };
const exported = {
  version: '0.1.0',
  collection,
  notes: [{ id: 1, content: 'a', created_at: '', updated_at: '', collection_id: 4 }],
  positionals: [],
  positionedNotes: [],
};

beforeEach(() => {
  vi.mocked(save).mockReset().mockResolvedValue('/tmp/out');
  vi.mocked(writeTextFile).mockReset().mockResolvedValue(undefined);
  vi.mocked(exportCollection).mockReset().mockResolvedValue(structuredClone(exported));
  vi.mocked(getCollectionNotes).mockReset().mockResolvedValue([]);
  vi.mocked(getPositionedNotes).mockReset().mockResolvedValue([]);
});

describe('exportAsVellix', () => {
  it('writes the record as compact JSON with the theme as its last member', async () => {
    await exportAsVellix(collection, theme);
    expect(save).toHaveBeenCalledWith({
      title: 'Export To',
      filters: [{ name: 'Vellix', extensions: ['vellix'] }],
    });
    expect(writeTextFile).toHaveBeenCalledWith('/tmp/out', JSON.stringify({ ...exported, theme }));
  });

  it('leaves the theme out when none is chosen, and resolves the path written', async () => {
    await expect(exportAsVellix(collection, null)).resolves.toBe('/tmp/out');
    expect(writeTextFile).toHaveBeenCalledWith('/tmp/out', JSON.stringify(exported));
  });

  it.each([
    ['no file is chosen', () => vi.mocked(save).mockResolvedValue(null), NO_FILE_CHOSEN],
    [
      'the record is empty',
      () => vi.mocked(exportCollection).mockResolvedValue(null as never),
      EMPTY_EXPORT,
    ],
  ])('fails and writes nothing when %s', async (_case, arrange, text) => {
    arrange();
    await expect(exportAsVellix(collection, theme)).rejects.toThrow(text);
    expect(writeTextFile).not.toHaveBeenCalled();
  });
});

describe('exportAsText', () => {
  const note = (content: string) => ({ content }) as never;

  it('writes the whole collection oldest first', async () => {
    vi.mocked(getCollectionNotes).mockResolvedValue([note('<b>one</b>'), note('two')]);
    await exportAsText(collection, null);
    expect(save).toHaveBeenCalledWith({
      title: 'Export To',
      filters: [{ name: 'Text', extensions: ['txt'] }],
    });
    expect(getCollectionNotes).toHaveBeenCalledWith(4, 0);
    expect(getPositionedNotes).not.toHaveBeenCalled();
    expect(writeTextFile).toHaveBeenCalledWith('/tmp/out', 'one\n\ntwo');
  });

  it('writes a chosen positional in its order', async () => {
    vi.mocked(getPositionedNotes).mockResolvedValue([note('first'), note('second')]);
    await expect(
      exportAsText(collection, { id: 7, name: 'Plan', created_at: '', last_open: null }),
    ).resolves.toBe('/tmp/out');
    expect(getPositionedNotes).toHaveBeenCalledWith(7);
    expect(getCollectionNotes).not.toHaveBeenCalled();
    expect(writeTextFile).toHaveBeenCalledWith('/tmp/out', 'first\n\nsecond');
  });

  it('asks for nothing from the database when no file is chosen', async () => {
    vi.mocked(save).mockResolvedValue(null);
    await expect(exportAsText(collection, null)).rejects.toThrow(NO_FILE_CHOSEN);
    expect(getCollectionNotes).not.toHaveBeenCalled();
    expect(writeTextFile).not.toHaveBeenCalled();
  });
});

describe('what the dialog says', () => {
  it('names the file written, not its folder', () => {
    expect(exportedText('/home/me/backups/trip.vellix')).toBe('Exported to trip.vellix.');
  });

  it.each([
    [new Error(NO_FILE_CHOSEN), NO_FILE_CHOSEN],
    [new Error(EMPTY_EXPORT), 'Export failed: There was a problem.'],
    ['path: /x.txt: Permission denied', 'Export failed: path: /x.txt: Permission denied'],
  ])('a failure %j reads "%s"', (failure, text) => {
    expect(exportFailedText(failure)).toBe(text);
  });
});
