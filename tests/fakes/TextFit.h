// Whether a widget's fixed text fits the box it is drawn in, measured with the widget's
// own font as the installed faces resolve it.
#pragma once

#include <QAbstractButton>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <sstream>
#include <string>

namespace orvel::testing {

struct TextFit {
  bool fits = false;
  QSize text;    // the room the text needs
  QSize box;     // the room it is given
  QString face;  // the face the font resolved to
  std::string Describe() const {
    std::ostringstream s;
    s << "needs " << text.width() << "x" << text.height() << " px, has " << box.width() << "x"
      << box.height() << " px, face " << face.toStdString();
    return s.str();
  }
};

// Trailing blanks draw nothing, so they need no room.
inline QString Visible(QString text) {
  while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
  return text;
}

inline TextFit Fit(const QFont& font, const QString& text, const QRect& box, bool wrap) {
  const QFontMetrics fm(font);
  TextFit r;
  r.face = QFontInfo(font).family();
  r.box = box.size();
  if (wrap) {
    const QRect need =
        fm.boundingRect(QRect(0, 0, box.width(), 100000), Qt::TextWordWrap | Qt::AlignLeft, text);
    r.text = need.size();
  } else {
    r.text = QSize(fm.horizontalAdvance(Visible(text)), fm.height());
  }
  r.fits = r.text.width() <= box.width() && r.text.height() <= box.height();
  return r;
}

// A label's text against its contents rectangle (its box less frame, margin and indent).
inline TextFit LabelFit(const QLabel* label) {
  QRect box = label->contentsRect();
  const int m = label->margin();
  box.adjust(m, m, -m, -m);
  return Fit(label->font(), label->text(), box, label->wordWrap());
}

// A button's caption against the style's contents rectangle of the button.
inline TextFit ButtonFit(const QAbstractButton* button) {
  QStyleOptionButton opt;
  opt.initFrom(button);
  opt.text = button->text();
  const QRect box = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
  return Fit(button->font(), button->text(), box, false);
}

// A frame's caption: the room from the caption's left edge to the frame's right edge.
inline TextFit GroupTitleFit(const QGroupBox* frame) {
  QStyleOptionGroupBox opt;
  opt.initFrom(frame);
  opt.text = frame->title();
  opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  const QRect label =
      frame->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, frame);
  const QRect box(label.left(), label.top(), frame->width() - label.left(),
                  frame->fontMetrics().height());
  return Fit(frame->font(), frame->title(), box, false);
}

}  // namespace orvel::testing
