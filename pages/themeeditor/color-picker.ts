import Coloris from '@melloware/coloris';
import '@melloware/coloris/dist/coloris.css';

/** The class that marks a text field as a colour field: a click on it opens the picker. */
export const COLOR_FIELD_CLASS = 'colorPickerField';

let attached = false;

/**
 * Attaches the pop-up colour picker to every colour field, now and later (it listens on the
 * document). Picking writes "#rrggbb", or "#rrggbbaa" below full opacity with the opacity times
 * 255 rounded down as the last pair, into the field and raises its input event. Once is enough:
 * each further call would add another set of document listeners.
 */
export function attachColorPicker(): void {
  if (attached) return;
  attached = true;
  Coloris.init();
  Coloris({
    el: `.${COLOR_FIELD_CLASS}`,
    wrap: false,
    theme: 'default',
    themeMode: 'light',
    format: 'hex',
    alpha: true,
  });
}
