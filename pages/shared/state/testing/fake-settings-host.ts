// A settings store held in memory behind the fake host, for unit tests of the accessors: it
// answers get, set, delete and save as the host does and records the commands in the order sent.
import type { JsonValue } from '../../bridge/wire';
import { fakeHost } from '../../testing/fake-host';

export interface FakeSettingsHost {
  /** The commands answered so far, as "set theme-list", "save", … */
  readonly commands: string[];
  /** The file as of the last save, or null before any. */
  file(): Record<string, JsonValue> | null;
  /** Makes every later command of this name fail with `text`. */
  failCommand(command: string, text: string): void;
  uninstall(): void;
}

export function installFakeSettingsHost(stored: Record<string, JsonValue> = {}): FakeSettingsHost {
  const host = fakeHost();
  const memory = new Map(Object.entries(stored));
  const failures = new Map<string, string>();
  const commands: string[] = [];
  let file: Record<string, JsonValue> | null = null;
  let installed = true;

  host.respond = (message) => {
    // The host answers later, never within the call that posted.
    setTimeout(() => {
      // A write nobody waited for may still be on its way when a test has ended.
      if (!installed) return;
      const command = message.cmd.replace('plugin:store|', '');
      const key = typeof message.key === 'string' ? message.key : '';
      commands.push(key ? `${command} ${key}` : command);
      const failure = failures.get(command);
      if (failure !== undefined) return host.fail(message, failure);
      if (command === 'get') return host.succeed(message, memory.get(key) ?? null);
      if (command === 'delete') return host.succeed(message, memory.delete(key));
      if (command === 'set') memory.set(key, JSON.parse(JSON.stringify(message.value)));
      if (command === 'save') file = JSON.parse(JSON.stringify(Object.fromEntries(memory)));
      host.succeed(message, null);
    }, 0);
  };

  return {
    commands,
    file: () => file,
    failCommand: (command, text) => failures.set(command, text),
    uninstall: () => {
      installed = false;
      host.respond = null;
    },
  };
}
