import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { open } from '../../shared/bridge/dialog';
import { readTextFile } from '../../shared/bridge/fs';
import { getAllCollections, importCollection } from '../../shared/data';
import { builtInThemes, getThemeList, openCollection, setThemeList } from '../../shared/state';
import { NOT_A_COLLECTION_FILE, UNREADABLE_FILE } from './collection-file';
import { ImportFlow } from './import-flow.svelte';
import { importCollectionTexts, importThemeTexts } from './import-names';

vi.mock('../../shared/bridge/dialog', () => ({ open: vi.fn() }));
vi.mock('../../shared/bridge/fs', () => ({ readTextFile: vi.fn() }));
vi.mock('../../shared/data', () => ({ getAllCollections: vi.fn(), importCollection: vi.fn() }));
vi.mock('../../shared/state', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../shared/state')>()),
  getThemeList: vi.fn(),
  setThemeList: vi.fn(),
  openCollection: vi.fn(),
}));

const stored = [
  { id: 1, name: 'Vellix', created_at: '', last_open: null, favorite: 0 },
  { id: 2, name: 'Trip', created_at: '', last_open: null, favorite: 0 },
];
const themes = builtInThemes.map((theme) => ({ ...theme }));
const carried = { id: 40, system: false, name: 'Mine', maxIndents: 2 };
const fileOf = (name: string, theme?: object) =>
  JSON.stringify({ version: '0.1.0', collection: { id: 9, name }, notes: [], theme });

let imported: ReturnType<typeof vi.fn<() => void>>;
let flow: ImportFlow;

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.mocked(open).mockResolvedValue('/home/me/exports/Trip.vellix');
  vi.mocked(getAllCollections).mockResolvedValue(stored);
  vi.mocked(readTextFile).mockResolvedValue(fileOf('Holiday'));
  vi.mocked(getThemeList).mockResolvedValue(themes);
  vi.mocked(importCollection).mockResolvedValue({ id: 12, name: 'Holiday' });
  imported = vi.fn<() => void>();
  flow = new ImportFlow(imported);
});

afterEach(() => vi.resetAllMocks());

describe('choosing a file', () => {
  it('reads a collection file: its name shown, the collection name offered, import possible', async () => {
    await flow.chooseFile();
    expect(readTextFile).toHaveBeenCalledWith('/home/me/exports/Trip.vellix');
    expect([flow.fileName, flow.fileError, flow.collectionName, flow.collectionError]).toEqual([
      'Trip.vellix',
      '',
      'Holiday',
      '',
    ]);
    expect([flow.carriedTheme, flow.canImport]).toEqual([null, true]);
  });

  it.each([
    ['a cancelled dialog', () => vi.mocked(open).mockResolvedValue(null)],
    ['a dialog that failed', () => vi.mocked(open).mockRejectedValue(new Error('no portal'))],
  ])('%s changes nothing', async (_, arrange) => {
    await flow.chooseFile();
    arrange();
    await flow.chooseFile();
    expect([flow.fileName, flow.collectionName]).toEqual(['Trip.vellix', 'Holiday']);
  });

  it.each([
    [
      'text that is not JSON',
      () => vi.mocked(readTextFile).mockResolvedValue('{'),
      NOT_A_COLLECTION_FILE,
    ],
    [
      'JSON without a collection',
      () => vi.mocked(readTextFile).mockResolvedValue('[1]'),
      NOT_A_COLLECTION_FILE,
    ],
    [
      'a file that cannot be read',
      () => vi.mocked(readTextFile).mockRejectedValue('path: x: not a regular file'),
      UNREADABLE_FILE,
    ],
    [
      'collections that cannot be listed',
      () => vi.mocked(getAllCollections).mockRejectedValue('database is locked'),
      UNREADABLE_FILE,
    ],
  ])('%s is refused with its text and offers no import', async (_, arrange, text) => {
    arrange();
    await flow.chooseFile();
    expect([flow.fileName, flow.fileError, flow.file, flow.canImport]).toEqual([
      'Trip.vellix',
      text,
      null,
      false,
    ]);
  });

  it('a taken or empty name is reported when checked and keeps the import back', async () => {
    vi.mocked(readTextFile).mockResolvedValue(fileOf('Trip'));
    await flow.chooseFile();
    expect([flow.collectionError, flow.canImport]).toEqual([importCollectionTexts.taken, false]);
    flow.collectionName = '';
    flow.validateCollection();
    expect(flow.collectionError).toBe(importCollectionTexts.empty);
    flow.collectionName = 'Trip 2';
    // The error follows the checks, not each change of the name.
    expect(flow.collectionError).toBe(importCollectionTexts.empty);
    flow.validateCollection();
    expect([flow.collectionError, flow.canImport]).toEqual(['', true]);
  });

  it('a later choice overtakes a reading still under way; a clear drops it too', async () => {
    let answerFirst: (text: string) => void = () => undefined;
    vi.mocked(readTextFile).mockImplementationOnce(
      () => new Promise((resolve) => (answerFirst = resolve)),
    );
    const first = flow.chooseFile();
    vi.mocked(open).mockResolvedValue('/tmp/Work.vellix');
    vi.mocked(readTextFile).mockResolvedValue(fileOf('Work'));
    await flow.chooseFile();
    answerFirst(fileOf('Stale'));
    await first;
    expect([flow.fileName, flow.collectionName]).toEqual(['Work.vellix', 'Work']);

    vi.mocked(readTextFile).mockImplementationOnce(
      () => new Promise((resolve) => (answerFirst = resolve)),
    );
    const third = flow.chooseFile();
    await vi.waitFor(() => expect(readTextFile).toHaveBeenCalledTimes(3));
    flow.clearChoice();
    answerFirst(fileOf('Stale'));
    await third;
    expect([flow.fileName, flow.file, flow.collectionName]).toEqual(['', null, '']);
  });
});

describe('a file carrying a theme', () => {
  beforeEach(() => vi.mocked(readTextFile).mockResolvedValue(fileOf('Holiday', carried)));

  it('offers the theme under its name, checked against the theme list once ticked', async () => {
    await flow.chooseFile();
    expect([flow.carriedTheme?.name, flow.themeName, flow.importTheme]).toEqual([
      'Mine',
      'Mine',
      false,
    ]);
    flow.importTheme = true;
    flow.themeName = themes[0]!.name;
    flow.validateTheme();
    expect([flow.themeError, flow.canImport]).toEqual([importThemeTexts.taken, false]);
    flow.themeName = 'Mine';
    flow.validateTheme();
    expect([flow.themeError, flow.canImport]).toEqual(['', true]);
  });

  it('adds the theme, under the chosen name, only once the collection is stored', async () => {
    await flow.chooseFile();
    flow.importTheme = true;
    flow.themeName = 'Mine too';
    flow.validateTheme();
    await flow.runImport();
    expect(setThemeList).toHaveBeenCalledWith([
      ...themes,
      expect.objectContaining({ id: 40, name: 'Mine too', maxIndents: 2 }),
    ]);
  });

  it('adds no theme when the box is not ticked', async () => {
    await flow.chooseFile();
    await flow.runImport();
    expect([vi.mocked(setThemeList).mock.calls, imported.mock.calls.length]).toEqual([[], 1]);
  });

  it('a failed read of the theme list is an unreadable file', async () => {
    vi.mocked(getThemeList).mockRejectedValue('settings locked');
    await flow.chooseFile();
    expect([flow.fileError, flow.file]).toEqual([UNREADABLE_FILE, null]);
  });
});

describe('the import', () => {
  it('stores the file under the chosen name, then closes and opens the new collection', async () => {
    await flow.chooseFile();
    flow.collectionName = 'Holiday 2';
    flow.validateCollection();
    vi.mocked(openCollection).mockImplementation(() => expect(imported).toHaveBeenCalledOnce());
    await flow.runImport();
    expect(importCollection).toHaveBeenCalledWith({
      version: '0.1.0',
      collection: { id: 9, name: 'Holiday 2' },
      notes: [],
    });
    expect(openCollection).toHaveBeenCalledWith({ id: 12, name: 'Holiday' });
  });

  it('a refused import shows the refusal, adds nothing and can be tried again', async () => {
    vi.mocked(readTextFile).mockResolvedValue(fileOf('Holiday', carried));
    await flow.chooseFile();
    flow.importTheme = true;
    flow.validateTheme();
    vi.mocked(importCollection).mockRejectedValue(
      new Error('This file was made by another version of Vellix (0.0.9).'),
    );
    await flow.runImport();
    expect([flow.importError, flow.canImport]).toEqual([
      'This file was made by another version of Vellix (0.0.9).',
      true,
    ]);
    expect([setThemeList, imported, openCollection].map((fn) => vi.mocked(fn).mock.calls)).toEqual([
      [],
      [],
      [],
    ]);
    vi.mocked(importCollection).mockResolvedValue({ id: 12, name: 'Holiday' });
    await flow.runImport();
    expect([flow.importError, imported.mock.calls.length]).toEqual(['', 1]);
  });

  it('is not started twice while it runs, nor without a file or with a name error', async () => {
    await flow.runImport();
    vi.mocked(readTextFile).mockResolvedValue(fileOf('Trip'));
    await flow.chooseFile();
    await flow.runImport();
    expect(importCollection).not.toHaveBeenCalled();
    flow.collectionName = 'New';
    flow.validateCollection();
    const running = flow.runImport();
    expect(flow.canImport).toBe(false);
    await Promise.all([running, flow.runImport()]);
    expect(importCollection).toHaveBeenCalledOnce();
  });
});
