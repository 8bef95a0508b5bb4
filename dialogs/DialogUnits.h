// Dialog units: dialogs are laid out in units of their font (a quarter of the average
// character width across, an eighth of the character height down), so that the proportions
// of a layout hold whatever face and size the system gives for the font asked for.
#pragma once

#include <QFont>
#include <QRect>
#include <utility>
#include <vector>

class QDialog;
class QLabel;
class QPushButton;
class QWidget;

class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);

    // A rectangle in dialog units, in pixels.
    QRect Map(int x, int y, int cx, int cy) const;
    QSize MapSize(int cx, int cy) const { return Map(0, 0, cx, cy).size(); }

    // Places a one-line control (edit field, drop-down box) on its rectangle; a control
    // whose style needs more height than the rectangle gives keeps its own height, centred
    // on the rectangle's middle, so that it lines up with its label.
    void PlaceField(QWidget* pField, const QRect& rc) const;
    // Places a one-line control on its rectangle exactly, at the row's height whatever the
    // style would like: rows laid out close together neither overlap nor leave the dialog.
    void PlaceFieldInRow(QWidget* pField, const QRect& rc) const;
    // Places a label left of a one-line control at rc: as wide as rc, on the control's middle.
    void PlaceLabel(QLabel* pLabel, const QRect& rc, const QWidget* pField) const;

    // Where a label of the left column needs more room than the layout leaves before its
    // field (Japanese labels in a face wider than the one the layout was made for), moves
    // everything right of that column over and widens the dialog, so that no label is cut.
    void MakeRoomForLabels(QWidget* pDialog,
                           const std::vector<std::pair<QLabel*, QWidget*>>& labels) const;

    int m_nBaseX; // average character width
    int m_nBaseY; // character height
};

// The dialog font: 8-point "MS Shell Dlg", or the system's Japanese face at that size.
QFont DialogFont();
// The font of lists whose items line up in columns ("%3d:%s"): fixed pitch, Japanese.
QFont FixedListFont();

// What both dialogs share: the caption, no help button, the dialog font, a fixed size of
// cx x cy dialog units, OK as the default button and both buttons tab stops. Gives the units
// of the dialog font for the rest of the layout.
CDialogUnits SetUpDialog(QDialog& dlg, const QString& strCaption, int cx, int cy, QPushButton* pOk,
                         QPushButton* pCancel);
