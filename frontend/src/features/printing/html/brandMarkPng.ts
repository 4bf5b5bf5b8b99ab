// The product mark at the foot of every HTML receipt: a 32 x 38 pixel PNG (a receipt slip, black on
// transparent), shown 2.5 mm wide beside the product name.

export const BRAND_MARK_PNG_WIDTH = 32;
export const BRAND_MARK_PNG_HEIGHT = 38;

export const brandMarkPngDataUrl =
  'data:image/png;base64,' +
  'iVBORw0KGgoAAAANSUhEUgAAACAAAAAmCAYAAAClI5npAAAAdElEQVR42u2YQQrAMAgE8wX//9j22lu3ZpVYRshpDhnIKsS1TqqIuDoOApJA5fMiME/AEbbZAmRgTAj/K0AGmIRMQgQy79wWwhYBMoDAk79dUiagyO3wz224w+XPqTIDMjy9I3Dx1KLCyS1tYwmdIlHJj6gb7VMIFdEKzksAAAAASUVORK5CYII=';
