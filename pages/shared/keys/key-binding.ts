// A key table: the handlers look a key press up in it, and the shortcuts sheet lists it, so the
// sheet can never say something the handlers do not do.

/** A modifier the binding needs held (true), needs not held (false), or does not care about. */
type Modifier = boolean | undefined;

export interface KeyBinding<A> {
  /** `KeyboardEvent.key`; a letter matches either case. */
  key: string;
  ctrl?: Modifier;
  shift?: Modifier;
  alt?: Modifier;
  /** The Super (Windows) key. */
  meta?: Modifier;
  action: A;
  /** What the sheet says the key does; null for a binding another table describes. */
  does: string | null;
}

export type KeyPress = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'shiftKey' | 'altKey'> &
  Partial<Pick<KeyboardEvent, 'code' | 'metaKey'>>;

/**
 * The key's name. WebKitGTK names Shift+Tab "Unidentified" (the keyboard sends ISO_Left_Tab), so
 * the Tab key is told by its code there.
 */
export function keyName({ key, code }: Pick<KeyPress, 'key' | 'code'>): string {
  return key === 'Unidentified' && code === 'Tab' ? 'Tab' : key;
}

const modifierFits = (wanted: Modifier, held: boolean) => wanted === undefined || wanted === held;

/** Whether the press is the binding's key with the modifiers it asks for. */
export function bindingMatches<A>(binding: KeyBinding<A>, press: KeyPress): boolean {
  const name = keyName(press);
  const key = binding.key.length === 1 ? name.toLowerCase() : name;
  return (
    key === binding.key &&
    modifierFits(binding.ctrl, press.ctrlKey) &&
    modifierFits(binding.shift, press.shiftKey) &&
    modifierFits(binding.alt, press.altKey) &&
    modifierFits(binding.meta, press.metaKey === true)
  );
}

/** The action of the first binding of the table that the press matches, or null. */
export function lookUpKey<A>(table: readonly KeyBinding<A>[], press: KeyPress): A | null {
  return table.find((binding) => bindingMatches(binding, press))?.action ?? null;
}

const KEY_NAMES: Readonly<Record<string, string>> = {
  ArrowUp: '↑',
  ArrowDown: '↓',
  ArrowLeft: '←',
  ArrowRight: '→',
  ' ': 'Space',
  Escape: 'Esc',
};

/** How the sheet writes the binding's keys: "Ctrl+Shift+↑". */
export function keyLabel(binding: Pick<KeyBinding<unknown>, 'key' | 'ctrl' | 'shift' | 'alt'>) {
  const held = [binding.ctrl && 'Ctrl', binding.alt && 'Alt', binding.shift && 'Shift'];
  const key =
    KEY_NAMES[binding.key] ?? (binding.key.length === 1 ? binding.key.toUpperCase() : binding.key);
  return [...held.filter(Boolean), key].join('+');
}
