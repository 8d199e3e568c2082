// State shared by every page: enumerations, menus, themes, stores, navigation, outclick and the
// settings accessors.
export * from './enums';
export * from './menus';
export * from './themes';
export * from './collection-view';
export * from './stores';
export * from './navigation';
export * from './outclick';
export * from './settings';
