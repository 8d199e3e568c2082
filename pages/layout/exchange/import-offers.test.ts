import { beforeEach, expect, it, vi } from 'vitest';
import { takeImportFile } from '../../shared/bridge/app';
import { listen } from '../../shared/bridge/events';
import { followImportOffers, IMPORT_OFFERED_EVENT } from './import-offers';

vi.mock('../../shared/bridge/app', () => ({ takeImportFile: vi.fn() }));
vi.mock('../../shared/bridge/events', () => ({ listen: vi.fn() }));

let announce: () => void;
const stop = vi.fn(() => Promise.resolve());

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.mocked(listen).mockImplementation((event, handler) => {
    expect(event).toBe(IMPORT_OFFERED_EVENT);
    announce = () => handler({ event, windowLabel: 'main', id: 1, payload: null });
    return Promise.resolve(stop);
  });
});

it('shows the file named at start, then each one a later start hands over', async () => {
  const files = ['/home/me/first.vellix', null, '/home/me/second.vellix'];
  vi.mocked(takeImportFile).mockImplementation(() => Promise.resolve(files.shift() ?? null));
  const shown: string[] = [];
  const unfollow = await followImportOffers((path) => shown.push(path));
  expect(shown).toEqual(['/home/me/first.vellix']);

  announce(); // nothing waits: an announcement already answered by the start's take
  announce();
  await vi.waitFor(() =>
    expect(shown).toEqual(['/home/me/first.vellix', '/home/me/second.vellix']),
  );
  expect(unfollow).toBe(stop);
});

it('a failed take shows nothing and the offers are still followed', async () => {
  vi.mocked(takeImportFile)
    .mockRejectedValueOnce('the host went away')
    .mockResolvedValueOnce('/tmp/later.vellix');
  const shown: string[] = [];
  await followImportOffers((path) => shown.push(path));
  expect(shown).toEqual([]);
  announce();
  await vi.waitFor(() => expect(shown).toEqual(['/tmp/later.vellix']));
});
