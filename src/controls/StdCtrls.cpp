/*
 * Wraps Qt widgets as the standard controls, keeping each control's state in its widget where it
 * can. Caption text is pushed to the widget in TextChanged and read back in GetText. Widget
 * signals become OnChange or Click inside try blocks, so an exception from a handler goes to
 * HandleEventException instead of into Qt. The memo and combo box expose their widget's lines and
 * items through TStrings adapters that read and write the widget on each call, and an owner-drawn
 * combo box paints both its list and its closed box through its own canvas.
 */
#include "controls/StdCtrls.h"

#include "controls/Controls_p.h"
#include "controls/Forms.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QStylePainter>

// ---------------------------------------------------------------------------
// TLabel
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TLabel) {
  C.Publish("Align");
  C.Prop("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
  C.Publish("Anchors");
  C.Prop("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
  C.Publish(
      {"Caption", "Color", "Cursor", "Enabled", "Font", "ParentColor", "ParentFont", "ParentShowHint", "ShowHint"});
  C.Prop("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
  C.Prop("Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
  C.Publish("Visible");
  C.Prop("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
  C.Publish({"OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
  // Marked opaque to match Paint, which fills the whole client area unless Transparent is set.
  FControlStyle.Include(csOpaque);
  SetBounds(0, 0, 65, 17);
}

void TLabel::SetAutoSize(bool Value) {
  FAutoSize = Value;
  AdjustBounds();
}

void TLabel::SetTransparent(bool Value) {
  FTransparent = Value;
  // The widget fills its own background only while the label is opaque.
  Widget()->setAutoFillBackground(!Value);
  Invalidate();
}

void TLabel::SetAlignment(TAlignment Value) {
  FAlignment = Value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout Value) {
  FLayout = Value;
  Invalidate();
}

void TLabel::SetWordWrap(bool Value) {
  FWordWrap = Value;
  AdjustBounds();
  Invalidate();
}

void TLabel::TextChanged() {
  AdjustBounds();
  Invalidate();
}

void TLabel::FontChanged() {
  TGraphicControl::FontChanged();
  AdjustBounds();
}

void TLabel::AdjustBounds() {
  // Resizes only with AutoSize on and never while csLoading is set, so sizes are not recomputed
  // from partly loaded properties.
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  QFontMetrics M(Font()->QtFont());
  QString T = QString::fromStdString(FText);
  // With word wrap the width stays and the height becomes that of the text wrapped to it, measured
  // in a rectangle tall enough not to clip; without it both sides follow the single-line text, so
  // an empty caption gives zero width.
  if (FWordWrap) {
    QRect R = M.boundingRect(QRect(0, 0, std::max(1, Width()), 100000), Qt::TextWordWrap, T);
    SetBounds(Left(), Top(), Width(), R.height());
  } else {
    SetBounds(Left(), Top(), M.horizontalAdvance(T), M.height());
  }
}

void TLabel::Paint() {
  QPainter* P = Canvas()->Handle();
  // The background is filled with Color first unless Transparent; the text then uses the font
  // colour, or clGrayText when disabled.
  if (!FTransparent) {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
  P->setFont(Font()->QtFont());
  P->setPen(Enabled() ? ColorToQColor(Font()->Color()) : ColorToQColor(clGrayText));
  // Alignment picks the horizontal flag and Layout the vertical one, so taCenter with tlBottom
  // gives AlignHCenter with AlignBottom; other values fall back to left and top.
  int Flags = FAlignment == taCenter ? Qt::AlignHCenter : FAlignment == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
  Flags |= FLayout == tlCenter ? Qt::AlignVCenter : FLayout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
  if (FWordWrap) Flags |= Qt::TextWordWrap;
  P->drawText(QRect(0, 0, Width(), Height()), Flags, QString::fromStdString(FText));
}

// ---------------------------------------------------------------------------
// TEdit
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TEdit) {
  C.Publish("Anchors");
  C.Prop("BorderStyle", &TEdit::BorderStyle, &TEdit::SetBorderStyle).Default(TBorderStyle(bsSingle));
  C.Publish({"Color", "Enabled", "Font"});
  C.Prop("MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength).Default(0);
  C.Publish("ParentColor").Default(false);
  C.Publish({"ParentFont", "ParentShowHint"});
  C.Prop("ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly).Default(false);
  C.Publish({"ShowHint", "TabOrder"});
  C.Publish("TabStop").Default(true);
  C.Publish({"Text", "Visible"});
  C.Prop("OnChange", &TEdit::OnChange, &TEdit::SetOnChange);
  C.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
             "OnMouseMove", "OnMouseUp"});
}

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner, new QLineEdit) {
  SetParentColor(false);
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
  // textChanged fires for typed and programmatic changes alike, so setting Text also raises
  // OnChange.
  QObject::connect(LineEdit(), &QLineEdit::textChanged, LineEdit(), [this](const QString&) {
    try {
      FOnChange(this);
    } catch (...) {
      HandleEventException(this);
    }
  });
}

QLineEdit* TEdit::LineEdit() const { return static_cast<QLineEdit*>(Widget()); }
std::string TEdit::GetText() const { return LineEdit()->text().toStdString(); }
void TEdit::TextChanged() { LineEdit()->setText(QString::fromStdString(FText)); }
bool TEdit::ReadOnly() const { return LineEdit()->isReadOnly(); }
void TEdit::SetReadOnly(bool Value) { LineEdit()->setReadOnly(Value); }
// 32767 stands for no limit: setting zero or less stores 32767, and any limit at or above it reads
// back as 0, so MaxLength 0 round-trips.
int TEdit::MaxLength() const { return LineEdit()->maxLength() >= 32767 ? 0 : LineEdit()->maxLength(); }
void TEdit::SetMaxLength(int Value) { LineEdit()->setMaxLength(Value <= 0 ? 32767 : Value); }
void TEdit::SelectAll() { LineEdit()->selectAll(); }

void TEdit::SetBorderStyle(TBorderStyle Value) {
  FBorderStyle = Value;
  // Only bsNone drops the frame; every other style keeps it.
  LineEdit()->setFrame(Value != TBorderStyle(bsNone));
}

// ---------------------------------------------------------------------------
// TMemo
// ---------------------------------------------------------------------------
namespace {

// Splits on line feeds only: an empty text gives no lines, "a\nb\n" gives a and b, and "a\n\n"
// gives a and one empty line, since only the final empty piece is dropped.
std::vector<std::string> SplitLines(const QString& Text) {
  std::vector<std::string> L;
  if (Text.isEmpty()) return L;
  for (const QString& S : Text.split('\n')) L.push_back(S.toStdString());
  // A final line break makes no line of its own.
  if (!L.empty() && L.back().empty()) L.pop_back();
  return L;
}

// Joins without a final line feed, so SplitLines gives L back unless L ends with an empty string:
// a list of a and an empty line comes back as just a.
QString JoinLines(const std::vector<std::string>& L) {
  QStringList Q;
  for (const std::string& S : L) Q << QString::fromStdString(S);
  return Q.join('\n');
}

// The lines of a memo, read from and written to its widget.
class TMemoStrings final : public TStrings {
public:
  // Keeps no copy of its own: each read splits the widget's whole text afresh, and each change
  // rebuilds and rewrites the whole text, which raises the memo's OnChange.
  explicit TMemoStrings(QPlainTextEdit* E) : FEdit(E) {}
  int Count() const override { return static_cast<int>(Lines().size()); }
  std::string Strings(int Index) const override {
    auto L = Lines();
    if (Index < 0 || Index >= static_cast<int>(L.size())) Error(Index);
    return L[Index];
  }
  void SetStrings(int Index, const std::string& S) override {
    auto L = Lines();
    if (Index < 0 || Index >= static_cast<int>(L.size())) Error(Index);
    L[Index] = S;
    Store(L);
  }
  // Count becomes zero, since SplitLines returns nothing for empty text.
  void Clear() override { FEdit->clear(); }
  void Delete(int Index) override {
    auto L = Lines();
    if (Index < 0 || Index >= static_cast<int>(L.size())) Error(Index);
    L.erase(L.begin() + Index);
    Store(L);
  }
  void Insert(int Index, const std::string& S) override {
    auto L = Lines();
    // Index may equal Count, which appends a line.
    if (Index < 0 || Index > static_cast<int>(L.size())) Error(Index);
    L.insert(L.begin() + Index, S);
    Store(L);
  }
  // Turns CR LF pairs and lone CRs into line feeds, the only break the widget's text uses: a CR LF
  // b CR c becomes a LF b LF c.
  void SetText(std::string_view Value) override {
    std::string T(Value);
    std::string N;
    for (size_t I = 0; I < T.size(); ++I) {
      if (T[I] == '\r') {
        N += '\n';
        if (I + 1 < T.size() && T[I + 1] == '\n') ++I;
      } else {
        N += T[I];
      }
    }
    FEdit->setPlainText(QString::fromStdString(N));
  }

private:
  std::vector<std::string> Lines() const { return SplitLines(FEdit->toPlainText()); }
  void Store(const std::vector<std::string>& L) { FEdit->setPlainText(JoinLines(L)); }
  QPlainTextEdit* FEdit;
};

}  // namespace

OMB_IMPLEMENT_CLASS(TMemo) {
  C.Publish({"Align", "Anchors", "Color", "Enabled", "Font"});
  C.Prop("Lines", &TMemo::Lines, &TMemo::SetLines);
  C.Publish("ParentColor").Default(false);
  C.Publish("ParentFont");
  C.Prop("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly).Default(false);
  C.Prop("ScrollBars", &TMemo::ScrollBars, &TMemo::SetScrollBars).Default(ssNone);
  C.Publish({"ShowHint", "TabOrder"});
  C.Publish("TabStop").Default(true);
  C.Publish("Visible");
  C.Prop("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap).Default(true);
  C.Prop("OnChange", &TMemo::OnChange, &TMemo::SetOnChange);
  C.Publish({"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
}

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new QPlainTextEdit) {
  FLines = new TMemoStrings(TextEdit());
  AddWidgetPart(TextEdit()->viewport());
  SetParentColor(false);
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 185, 89);
  // Applied here so the widget's scroll and wrap policies match the published defaults from the
  // start.
  SetScrollBars(ssNone);
  SetWordWrap(true);
  QObject::connect(TextEdit(), &QPlainTextEdit::textChanged, TextEdit(), [this] {
    try {
      FOnChange(this);
    } catch (...) {
      HandleEventException(this);
    }
  });
}

TMemo::~TMemo() { FLines->Free(); }

QPlainTextEdit* TMemo::TextEdit() const { return static_cast<QPlainTextEdit*>(Widget()); }

// Reports lines joined by CR LF: a CR is put before each line feed from the widget, the reverse of
// SetText.
std::string TMemo::GetText() const {
  std::string T = TextEdit()->toPlainText().toStdString();
  std::string R;
  for (char Ch : T) {
    if (Ch == '\n') R += '\r';
    R += Ch;
  }
  return R;
}

// The caption goes through the adapter's SetText, so its CR and CR LF breaks become line feeds.
void TMemo::TextChanged() { FLines->SetText(FText); }

void TMemo::SetScrollBars(TScrollStyle Value) {
  FScrollBars = Value;
  // ssBoth turns on both bars; each bar is either always shown or always hidden, never shown on
  // demand.
  bool H = Value == ssHorizontal || Value == ssBoth, V = Value == ssVertical || Value == ssBoth;
  TextEdit()->setHorizontalScrollBarPolicy(H ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  TextEdit()->setVerticalScrollBarPolicy(V ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool Value) {
  FWordWrap = Value;
  TextEdit()->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool TMemo::ReadOnly() const { return TextEdit()->isReadOnly(); }
void TMemo::SetReadOnly(bool Value) { TextEdit()->setReadOnly(Value); }

// ---------------------------------------------------------------------------
// TComboBox
// ---------------------------------------------------------------------------
namespace {

class TComboStrings final : public TStrings {
public:
  // Reads and writes the combo box's own items; Objects keeps each pointer as an integer in the
  // item's data and frees nothing.
  explicit TComboStrings(QComboBox* C) : FCombo(C) {}
  int Count() const override { return FCombo->count(); }
  std::string Strings(int Index) const override {
    Check(Index, Count());
    return FCombo->itemText(Index).toStdString();
  }
  void SetStrings(int Index, const std::string& S) override {
    Check(Index, Count());
    FCombo->setItemText(Index, QString::fromStdString(S));
  }
  TObject* Objects(int Index) const override {
    Check(Index, Count());
    return reinterpret_cast<TObject*>(FCombo->itemData(Index).value<quintptr>());
  }
  void SetObjects(int Index, TObject* O) override {
    Check(Index, Count());
    FCombo->setItemData(Index, QVariant::fromValue(reinterpret_cast<quintptr>(O)));
  }
  void Clear() override { FCombo->clear(); }
  void Delete(int Index) override {
    Check(Index, Count());
    bool Current = FCombo->currentIndex() == Index;
    FCombo->removeItem(Index);
    // Qt makes a neighbour current; the platform's list shows no item once
    // its current one is gone.
    if (Current) FCombo->setCurrentIndex(-1);
  }
  void Insert(int Index, const std::string& S) override {
    // A limit of Count plus one lets Insert append at the end.
    Check(Index, Count() + 1);
    int Keep = FCombo->currentIndex();
    FCombo->insertItem(Index, QString::fromStdString(S));
    // The platform's list selects nothing by itself.
    if (Keep < 0) FCombo->setCurrentIndex(-1);
  }

private:
  void Check(int Index, int Limit) const {
    if (Index < 0 || Index >= Limit) Error(Index);
  }
  QComboBox* FCombo;
};

// Lends the Qt painter to the box's canvas for one item: font and brush are reset from the box
// each time and switched to the highlight colours when selected, then DrawItem paints, or an index
// below zero is only filled. The handle is cleared on both paths so the canvas keeps no painter
// after this call, and a handler's exception is reported instead of passed into Qt's painting.
void PaintComboItem(TComboBox* Box, QPainter* P, int Index, const QRect& QR, TOwnerDrawState State) {
  TCanvas* C = Box->Canvas();
  C->SetHandle(P);
  C->Font()->Assign(Box->Font());
  C->Brush()->SetColor(Box->Color());
  C->Brush()->SetStyle(bsSolid);
  if (State.Contains(odSelected)) {
    C->Brush()->SetColor(clHighlight);
    C->Font()->SetColor(clHighlightText);
  }
  TRect R = Bounds(QR.x(), QR.y(), QR.width(), QR.height());
  try {
    if (Index >= 0)
      Box->DrawItem(Index, R, State);
    else
      C->FillRect(R);
  } catch (...) {
    C->SetHandle(nullptr);
    HandleEventException(Box);
    return;
  }
  C->SetHandle(nullptr);
}

class TComboDelegate final : public QStyledItemDelegate {
public:
  TComboDelegate(TComboBox* Box, QObject* Parent) : QStyledItemDelegate(Parent), FBox(Box) {}
  void paint(QPainter* P, const QStyleOptionViewItem& O, const QModelIndex& I) const override {
    // Without OwnerDraw the standard delegate paints; otherwise Qt's state flags become
    // odSelected, odFocused and odDisabled, and the painter is saved and restored so canvas font
    // and brush changes do not carry over to later items.
    if (!FBox->OwnerDraw()) return QStyledItemDelegate::paint(P, O, I);
    TOwnerDrawState S;
    if (O.state & QStyle::State_Selected) S.Include(odSelected);
    if (O.state & QStyle::State_HasFocus) S.Include(odFocused);
    if (!(O.state & QStyle::State_Enabled)) S.Include(odDisabled);
    P->save();
    PaintComboItem(FBox, P, I.row(), O.rect, S);
    P->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& O, const QModelIndex& I) const override {
    if (!FBox->OwnerDraw()) return QStyledItemDelegate::sizeHint(O, I);
    // Owner-drawn rows take ItemHeight and keep the width Qt offers.
    return QSize(O.rect.width(), FBox->ItemHeight());
  }

private:
  TComboBox* FBox;
};

// The closed box of an owner-drawn list shows its current item drawn by
// the same OnDrawItem, marked odComboBoxEdit.
class TQtComboBox final : public QComboBox {
public:
  TComboBox* Box = nullptr;

protected:
  void paintEvent(QPaintEvent* E) override {
    // Falls back to Qt's painting when the box is not owner-drawn, is being destroyed, or has
    // already detached itself.
    if (!Box || !Box->OwnerDraw() || Box->ComponentState().Contains(csDestroying)) return QComboBox::paintEvent(E);
    QStylePainter P(this);
    QStyleOptionComboBox O;
    initStyleOption(&O);
    // The frame and arrow are drawn with text and icon cleared, then the edit field's rectangle
    // goes to the item painter with the current index, which is -1 when nothing is selected, so
    // that case is only filled.
    O.currentText.clear();
    O.currentIcon = QIcon();
    P.drawComplexControl(QStyle::CC_ComboBox, O);
    QRect R = style()->subControlRect(QStyle::CC_ComboBox, &O, QStyle::SC_ComboBoxEditField, this);
    TOwnerDrawState S{odComboBoxEdit};
    // A focused closed box draws its item as selected and focused, besides odComboBoxEdit.
    if (hasFocus()) S = S + TOwnerDrawState{odSelected, odFocused};
    PaintComboItem(Box, &P, currentIndex(), R, S);
  }
};

}  // namespace

OMB_IMPLEMENT_CLASS(TComboBox) {
  C.Prop("Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown);
  C.Publish({"Anchors", "Color"});
  C.Prop("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
  C.Publish({"Enabled", "Font"});
  C.Prop("ItemHeight", &TComboBox::ItemHeight, &TComboBox::SetItemHeight);
  C.Publish("ParentColor").Default(false);
  C.Publish({"ParentFont", "ShowHint", "TabOrder"});
  C.Publish("TabStop").Default(true);
  C.Publish({"Text", "Visible"});
  C.Prop("OnChange", &TComboBox::OnChange, &TComboBox::SetOnChange);
  C.Publish({"OnClick", "OnDblClick"});
  C.Prop("OnDrawItem", &TComboBox::OnDrawItem, &TComboBox::SetOnDrawItem);
  C.Publish({"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
  C.Prop("Items", &TComboBox::Items, &TComboBox::SetItems);
}

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner, new TQtComboBox), FCanvas(new TCanvas) {
  auto* Q = static_cast<TQtComboBox*>(Combo());
  Q->Box = this;
  FItems = new TComboStrings(Q);
  Q->setItemDelegate(new TComboDelegate(this, Q));
  // NoInsert keeps text typed into an editable box from being added as a new item.
  Q->setInsertPolicy(QComboBox::NoInsert);
  SetParentColor(false);
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 145, 21);
  SetStyle(csDropDown);
  // activated fires only when the user picks an item, so setting ItemIndex or Text in code does
  // not call Change.
  QObject::connect(Q, &QComboBox::activated, Q, [this](int) {
    try {
      Change();
    } catch (...) {
      HandleEventException(this);
    }
  });
}

TComboBox::~TComboBox() {
  // Detaches first, so a paint event the widget still receives falls back to Qt's drawing instead
  // of reaching this object.
  static_cast<TQtComboBox*>(Combo())->Box = nullptr;
  FItems->Free();
  FCanvas->Free();
}

QComboBox* TComboBox::Combo() const { return static_cast<QComboBox*>(Widget()); }

void TComboBox::SetStyle(TComboBoxStyle Value) {
  FStyle = Value;
  QComboBox* Q = Combo();
  // Only csDropDown and csSimple give a typable box; other styles make a pick list. The widget
  // changes only when editability flips.
  bool Editable = Value == csDropDown || Value == csSimple;
  if (Editable != Q->isEditable()) {
    Q->setEditable(Editable);
    if (Editable) {
      AddWidgetPart(Q->lineEdit());
      // textEdited reports typing only, so programmatic edit text does not call Change.
      QObject::connect(Q->lineEdit(), &QLineEdit::textEdited, Q, [this](const QString&) {
        try {
          Change();
        } catch (...) {
          HandleEventException(this);
        }
      });
    }
  }
  Q->update();
}

int TComboBox::ItemIndex() const { return Combo()->currentIndex(); }

void TComboBox::SetItemIndex(int Value) {
  // Any index outside -1 to Count - 1 clears the selection instead of raising.
  if (Value < -1 || Value >= Combo()->count()) Value = -1;
  Combo()->setCurrentIndex(Value);
}

void TComboBox::SetItemHeight(int Value) {
  // Zero or negative heights are ignored; a valid one re-lays the list so the delegate's sizeHint
  // picks it up.
  if (Value <= 0) return;
  FItemHeight = Value;
  Combo()->view()->doItemsLayout();
}

void TComboBox::SetDropDownCount(int Value) {
  FDropDownCount = Value;
  // The count is stored as given, but the widget always shows at least one row.
  Combo()->setMaxVisibleItems(std::max(1, Value));
}

bool TComboBox::DroppedDown() const { return Combo()->view()->isVisible(); }

void TComboBox::SetDroppedDown(bool Value) {
  if (Value)
    Combo()->showPopup();
  else
    Combo()->hidePopup();
}

std::string TComboBox::GetText() const { return Combo()->currentText().toStdString(); }

void TComboBox::TextChanged() {
  QComboBox* Q = Combo();
  // An editable box takes the text as it is; a pick list selects the first item with exactly that
  // text, or none when no item matches.
  if (Q->isEditable()) {
    Q->setEditText(QString::fromStdString(FText));
  } else {
    Q->setCurrentIndex(Q->findText(QString::fromStdString(FText)));
  }
}

void TComboBox::Change() { FOnChange(this); }

void TComboBox::DrawItem(int Index, const TRect& R, TOwnerDrawState State) {
  // An assigned OnDrawItem does all the drawing; otherwise the rectangle is filled and the item's
  // text written 2 pixels in from the left.
  if (FOnDrawItem) {
    FOnDrawItem(this, Index, R, State);
    return;
  }
  FCanvas->FillRect(R);
  if (Index >= 0 && Index < FItems->Count()) FCanvas->TextOut(R.Left + 2, R.Top, FItems->Strings(Index));
}

// ---------------------------------------------------------------------------
// TButton
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TButton) {
  C.Message(CM_DIALOGKEY, &TButton::CMDialogKey);
  C.Publish("Anchors");
  C.Prop("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
  C.Publish("Caption");
  C.Prop("Default", &TButton::Default, &TButton::SetDefault).Default(false);
  C.Publish("Enabled");
  C.Publish("Font");
  C.Prop("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(mrNone);
  C.Publish("ParentFont");
  C.Publish("ParentShowHint");
  C.Publish("ShowHint");
  C.Publish("TabOrder");
  C.Publish("TabStop").Default(true);
  C.Publish("Visible");
  C.Publish("OnClick");
  C.Publish("OnEnter");
  C.Publish("OnExit");
  C.Publish("OnKeyDown");
  C.Publish("OnKeyPress");
  C.Publish("OnKeyUp");
}

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, new QPushButton) {
  // Clicks come from the button itself (mouse or Space).
  FControlStyle.Exclude(csClickEvents);
  SetTabStop(true);
  SetBounds(0, 0, 75, 25);
  auto* Q = static_cast<QPushButton*>(Widget());
  // Not auto-default, so only the Default property decides which button Qt treats as default.
  Q->setAutoDefault(false);
  QObject::connect(Q, &QPushButton::clicked, Q, [this] {
    try {
      Click();
    } catch (...) {
      HandleEventException(this);
    }
  });
}

void TButton::SetDefault(bool Value) {
  FDefault = Value;
  static_cast<QPushButton*>(Widget())->setDefault(Value);
}

void TButton::Click() {
  // ModalResult reaches the parent form before TWinControl::Click runs.
  if (FModalResult != mrNone)
    if (TCustomForm* F = GetParentForm(this)) F->SetModalResult(FModalResult);
  TWinControl::Click();
}

void TButton::CMDialogKey(TMessage& Message) {
  // Escape acts only on a Cancel button; Return acts on a Default button, or on any button when
  // LParam is non-zero. A hidden or disabled button ignores the key, and Result 1 marks it
  // handled.
  bool Acts = Message.WParam == VK_ESCAPE ? FCancel : Message.WParam == VK_RETURN && (Message.LParam != 0 || FDefault);
  if (!Acts || !Showing() || !Enabled()) return;
  Click();
  Message.Result = 1;
}

void TButton::TextChanged() { static_cast<QPushButton*>(Widget())->setText(QString::fromStdString(FText)); }

// ---------------------------------------------------------------------------
// TCheckBox, TGroupBox
// ---------------------------------------------------------------------------

OMB_IMPLEMENT_CLASS(TCheckBox) {
  C.Prop("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
  C.Publish({"Anchors", "Caption"});
  C.Prop("Checked", &TCheckBox::Checked, &TCheckBox::SetChecked).Default(false);
  C.Publish({"Color", "Enabled", "Font", "ParentColor", "ParentFont", "ShowHint"});
  C.Prop("State", &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
  C.Publish("TabOrder");
  C.Publish("TabStop").Default(true);
  C.Publish({"Visible", "OnClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress"});
}

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, new QCheckBox) {
  // Clicks come from the box's own state changes, typed or set.
  FControlStyle.Exclude(csClickEvents);
  SetTabStop(true);
  SetBounds(0, 0, 97, 17);
  auto* Q = static_cast<QCheckBox*>(Widget());
  // stateChanged fires on each change of state, whether clicked or set through SetState or
  // SetChecked, so both raise Click.
  QObject::connect(Q, &QCheckBox::stateChanged, Q, [this](int) {
    try {
      Click();
    } catch (...) {
      HandleEventException(this);
    }
  });
}

bool TCheckBox::Checked() const { return State() == cbChecked; }
void TCheckBox::SetChecked(bool Value) { SetState(Value ? cbChecked : cbUnchecked); }

TCheckBoxState TCheckBox::State() const {
  // Read from the widget each time; Qt's partial state maps to cbGrayed.
  switch (static_cast<QCheckBox*>(Widget())->checkState()) {
    case Qt::Checked: return cbChecked;
    case Qt::PartiallyChecked: return cbGrayed;
    default: return cbUnchecked;
  }
}

void TCheckBox::SetState(TCheckBoxState Value) {
  static_cast<QCheckBox*>(Widget())->setCheckState(Value == cbChecked  ? Qt::Checked
                                                   : Value == cbGrayed ? Qt::PartiallyChecked
                                                                       : Qt::Unchecked);
}

bool TCheckBox::AllowGrayed() const { return static_cast<QCheckBox*>(Widget())->isTristate(); }
// The user can only reach the grayed state while the widget is tristate.
void TCheckBox::SetAllowGrayed(bool Value) { static_cast<QCheckBox*>(Widget())->setTristate(Value); }
void TCheckBox::TextChanged() { static_cast<QCheckBox*>(Widget())->setText(QString::fromStdString(FText)); }

OMB_IMPLEMENT_CLASS(TGroupBox) {
  C.Publish({"Align", "Anchors", "Caption", "Color", "Enabled", "Font", "ParentColor", "ParentFont", "ShowHint",
             "TabOrder", "TabStop", "Visible", "OnClick", "OnEnter", "OnExit"});
}

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner, new QGroupBox) {
  // csAcceptsControls lets other controls be placed inside the box.
  FControlStyle.Include(csAcceptsControls);
  SetBounds(0, 0, 185, 105);
}

// Leaves 2 pixels on each side and 15 at the top for the title; the max calls keep the rectangle
// from inverting, so a box 10 high gets a bottom of 15, equal to its top.
TRect TGroupBox::AlignRect() const { return Rect(2, 15, std::max(2, Width() - 2), std::max(15, Height() - 2)); }
void TGroupBox::TextChanged() { static_cast<QGroupBox*>(Widget())->setTitle(QString::fromStdString(FText)); }
