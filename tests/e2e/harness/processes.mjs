// The machine's processes as /proc shows them, for what the suites and the benchmarks read of a
// program's process tree.
import { readdirSync, readFileSync } from 'node:fs';

/** The ids of the processes whose parent is `parent`. */
export function childProcesses(parent) {
  const found = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // The parent's id follows the state, after the name in parentheses (which may hold spaces).
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === parent)
        found.push(Number(entry));
    } catch {
      // ended meanwhile
    }
  }
  return found;
}
