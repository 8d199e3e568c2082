/** The kinds of file the Export dialog writes, in menu order. */
export enum ExportFileType {
  Vellix = 0,
  Text = 1,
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
];
