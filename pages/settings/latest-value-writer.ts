import { logFailure } from '../shared/failures/log-failure';

// Stores a value that changes faster than it can be written (a dragged slider): one write at a
// time, and after it only the newest value that arrived meanwhile.

export class LatestValueWriter<T> {
  readonly #write: (value: T) => Promise<void>;
  #writing = false;
  #waiting: { value: T } | null = null;

  constructor(write: (value: T) => Promise<void>) {
    this.#write = write;
  }

  /** Asks for `value` to be stored; values overtaken before their turn are never written. */
  store(value: T): void {
    this.#waiting = { value };
    if (!this.#writing) void this.#drain();
  }

  async #drain(): Promise<void> {
    this.#writing = true;
    while (this.#waiting !== null) {
      const { value } = this.#waiting;
      this.#waiting = null;
      // The page keeps the value it shows; the next value written tries again.
      await this.#write(value).catch(logFailure('storing a setting'));
    }
    this.#writing = false;
  }
}
