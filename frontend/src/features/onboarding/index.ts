// What the application frame uses of the store setup wizard.
export { StoreSetupWizard } from './StoreSetupWizard';
