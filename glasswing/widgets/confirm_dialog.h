#pragma once
// The confirmation dialog (Glasswing::Confirm): a centred modal window with a title, a
// wrapped message and a row of answer buttons; releasing any answer reports its number and
// closes the dialog. One at a time (Glasswing::confirmOpen). It is built from a window, a
// text widget and push buttons and is no widget kind of its own.
//
// The description (a table; every field optional except `buttons`):
// - `buttons`: list of at least one {caption, icon (frame, 0: none), width?, newLine?, blend?};
//   `newLine` true starts a new row of buttons.
// - `name`: the window's name. Default "AlertWin" + the widget counter.
// - `theme`: default the toolkit's default theme.  `title`: caption, default "ALERT".
// - `noTitle`: no title bar, default false.  `caption`: the message; "|" or a line break
//   starts a line. Default none.
// - `onPress`, `onRelease`: called with the button's event record plus `button` (1-based
//   number of the answer) and `customData`. `customData`: handed to both.
// - Window: `y` (default "center"), `width` (default "35%" of the screen, "80%" on a
//   portrait one), `height` (default "auto"), `scale` (default 1), `margin` (content
//   units, default 8), `alpha` (0 to 1, default 1), `icon` (default 0), `shadow`
//   (default true; only false turns it off), `dragX`, `dragY`, `closeButton` (default false), `onClose`, `fadeInTime` (ms),
//   `blend`. `modal` is accepted and ignored: the dialog is always modal.
// - Sizes for a small screen (content units; default the theme's): `fontSize` of the message
//   and the answers, `titleSize` of the title. `gradientColor1`, `gradientColor2`: fill the
//   window behind its content (default none), so what lies behind it cannot show through.
#include "glasswing/core/glasswing.h"
