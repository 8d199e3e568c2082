// Which colour set the window shows: the user's stored choice, else the system's preference.

export const DARK_QUERY = '(prefers-color-scheme: dark)';

export interface PreferenceChange {
  readonly matches: boolean;
}

/** The part of a MediaQueryList that following the system's preference needs. */
export interface SystemPreference {
  readonly matches: boolean;
  addEventListener(type: 'change', listener: (event: PreferenceChange) => void): void;
  removeEventListener(type: 'change', listener: (event: PreferenceChange) => void): void;
}

export interface ColorModeSources {
  /** The stored choice: true dark, false light, null when the user never chose. */
  readStoredChoice: () => Promise<unknown>;
  system: SystemPreference;
  /** Puts the mode in force. */
  apply: (dark: boolean) => void;
}

/**
 * Puts the stored choice in force, or the system's preference when nothing is stored, and follows
 * changes of the system's preference for as long as nothing is stored. Answers the function that
 * stops following.
 *
 * The choice is read again on every system change because the settings page may have stored one
 * since. A failed read changes nothing. When reads overlap, only the newest one may apply.
 */
export function followColorMode({ readStoredChoice, system, apply }: ColorModeSources): () => void {
  let latest = 0;
  let decided = false;
  let stopped = false;

  const settle = async (systemDark: boolean) => {
    const ticket = ++latest;
    let stored: unknown;
    try {
      stored = await readStoredChoice();
    } catch {
      return;
    }
    if (stopped || ticket !== latest) return;
    const first = !decided;
    decided = true;
    if (typeof stored === 'boolean') {
      // Once in force, a stored choice is the settings page's to change, not the system's.
      if (first) apply(stored);
      return;
    }
    apply(systemDark);
  };

  const onChange = (event: PreferenceChange) => void settle(event.matches);
  system.addEventListener('change', onChange);
  void settle(system.matches);

  return () => {
    stopped = true;
    system.removeEventListener('change', onChange);
  };
}

/** Switches the colour set of the whole document. */
export function showColorMode(root: HTMLElement, dark: boolean): void {
  root.setAttribute('color-mode', dark ? 'dark' : 'light');
}
