// State shared by every page: enumerations, menus, themes, stores, navigation and the settings
// accessors.
export * from './enums';
export * from './menus';
export * from './themes';
export * from './collection-view';
export * from './stores';
export * from './navigation';
export * from './settings';
