import { describe, expect, it } from 'vitest';
import {
  followColorMode,
  showColorMode,
  type PreferenceChange,
  type SystemPreference,
} from './color-mode';

/** A system preference the test can switch, like the media query "(prefers-color-scheme: dark)". */
class FakeSystem implements SystemPreference {
  matches: boolean;
  readonly #listeners = new Set<(event: PreferenceChange) => void>();

  constructor(dark: boolean) {
    this.matches = dark;
  }

  addEventListener(_type: string, listener: (event: PreferenceChange) => void): void {
    this.#listeners.add(listener);
  }

  removeEventListener(_type: string, listener: (event: PreferenceChange) => void): void {
    this.#listeners.delete(listener);
  }

  switchTo(dark: boolean): void {
    this.matches = dark;
    for (const listener of this.#listeners) listener({ matches: dark });
  }

  get listening(): number {
    return this.#listeners.size;
  }
}

/** Runs the colour mode over a settings value the test can change; records what was applied. */
function start(system: FakeSystem, stored: { value: unknown; fails?: boolean }) {
  const applied: boolean[] = [];
  const stop = followColorMode({
    readStoredChoice: () =>
      stored.fails ? Promise.reject('store unavailable') : Promise.resolve(stored.value),
    system,
    apply: (dark) => applied.push(dark),
  });
  return { applied, stop };
}

const settled = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('followColorMode at start', () => {
  it.each([
    ['stored false, system dark', false, true, [false]],
    ['stored true, system light', true, false, [true]],
    ['nothing stored, system dark', null, true, [true]],
    ['nothing stored, system light', null, false, [false]],
    ['a stored value that is no choice, system light', 'dark', false, [false]],
  ])('%s applies %j', async (_case, value, systemDark, expected) => {
    const { applied } = start(new FakeSystem(systemDark), { value });
    await settled();
    expect(applied).toEqual(expected);
  });

  it('applies nothing when the stored choice cannot be read', async () => {
    const { applied } = start(new FakeSystem(false), { value: null, fails: true });
    await settled();
    expect(applied).toEqual([]);
  });
});

describe('followColorMode on system changes', () => {
  it('follows the system while nothing is stored', async () => {
    const system = new FakeSystem(true);
    const { applied } = start(system, { value: null });
    await settled();
    system.switchTo(false);
    await settled();
    system.switchTo(true);
    await settled();
    expect(applied).toEqual([true, false, true]);
  });

  it('stops following once a choice has been stored', async () => {
    const system = new FakeSystem(true);
    const stored: { value: unknown } = { value: null };
    const { applied } = start(system, stored);
    await settled();
    stored.value = true;
    system.switchTo(false);
    await settled();
    expect(applied).toEqual([true]);
  });

  it('follows the system again once the stored choice is removed', async () => {
    const system = new FakeSystem(false);
    const stored: { value: unknown } = { value: true };
    const { applied } = start(system, stored);
    await settled();
    system.switchTo(true);
    await settled();
    stored.value = null;
    system.switchTo(false);
    await settled();
    expect(applied).toEqual([true, false]);
  });

  it('lets the newest of overlapping reads decide', async () => {
    const system = new FakeSystem(true);
    const { applied } = start(system, { value: null });
    system.switchTo(false);
    await settled();
    expect(applied).toEqual([false]);
  });

  it('puts a stored choice in force when a change overtakes the first read', async () => {
    const system = new FakeSystem(true);
    const { applied } = start(system, { value: false });
    system.switchTo(true);
    await settled();
    expect(applied).toEqual([false]);
  });

  it('stops listening when stopped', async () => {
    const system = new FakeSystem(true);
    const { applied, stop } = start(system, { value: null });
    await settled();
    stop();
    system.switchTo(false);
    await settled();
    expect(applied).toEqual([true]);
    expect(system.listening).toBe(0);
  });
});

describe('showColorMode', () => {
  it('sets the root attribute that switches the colour set', () => {
    const root = document.createElement('html');
    showColorMode(root, false);
    expect(root.getAttribute('color-mode')).toBe('light');
    showColorMode(root, true);
    expect(root.getAttribute('color-mode')).toBe('dark');
  });
});
