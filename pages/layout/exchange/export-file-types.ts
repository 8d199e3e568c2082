/** The kinds of file the Export dialog writes, in menu order. */
export enum ExportFileType {
  Vellix = 0,
  Text = 1,
  Markdown = 2,
  Opml = 3,
}

export interface ExportFileTypeEntry {
  value: ExportFileType;
  text: string;
  /** The save dialog's filter. */
  filter: { name: string; extensions: string[] };
}

export const exportFileTypes: readonly ExportFileTypeEntry[] = [
  {
    value: ExportFileType.Vellix,
    text: 'Vellix (.vellix)',
    filter: { name: 'Vellix', extensions: ['vellix'] },
  },
  {
    value: ExportFileType.Text,
    text: 'Text (.txt)',
    filter: { name: 'Text', extensions: ['txt'] },
  },
  {
    value: ExportFileType.Markdown,
    text: 'Markdown (.md)',
    filter: { name: 'Markdown', extensions: ['md'] },
  },
  {
    value: ExportFileType.Opml,
    text: 'OPML (.opml)',
    filter: { name: 'OPML', extensions: ['opml'] },
  },
];

/** Whether the type writes one positional (or the date view) rather than the whole collection. */
export function writesOneView(type: ExportFileType): boolean {
  return type !== ExportFileType.Vellix;
}
