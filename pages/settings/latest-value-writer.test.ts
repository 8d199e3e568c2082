import { describe, expect, it } from 'vitest';
import { LatestValueWriter } from './latest-value-writer';

/** A write the test finishes by hand, recording what was written. */
function manualWrites() {
  const written: number[] = [];
  const pending: { fail: boolean; finish: () => void }[] = [];
  const write = (value: number) =>
    new Promise<void>((resolve, reject) => {
      written.push(value);
      const entry = {
        fail: false,
        finish: () => (entry.fail ? reject(new Error('no')) : resolve()),
      };
      pending.push(entry);
    });
  const finishNext = async (fail = false) => {
    const next = pending.shift();
    if (!next) throw new Error('no write is pending');
    next.fail = fail;
    next.finish();
    await new Promise((resolve) => setTimeout(resolve, 0));
  };
  return { written, write, finishNext, pendingCount: () => pending.length };
}

describe('LatestValueWriter', () => {
  it('writes the first value at once and then only the newest of those that came meanwhile', async () => {
    const writes = manualWrites();
    const writer = new LatestValueWriter(writes.write);
    writer.store(801);
    writer.store(802);
    writer.store(803);
    writer.store(804);
    expect(writes.written).toEqual([801]);
    await writes.finishNext();
    expect(writes.written).toEqual([801, 804]);
    await writes.finishNext();
    expect(writes.pendingCount()).toBe(0);
  });

  it('goes on after a failed write', async () => {
    const writes = manualWrites();
    const writer = new LatestValueWriter(writes.write);
    writer.store(500);
    writer.store(600);
    await writes.finishNext(true);
    expect(writes.written).toEqual([500, 600]);
    await writes.finishNext();
    writer.store(700);
    expect(writes.written).toEqual([500, 600, 700]);
  });
});
