/*
 * Builds a form from a parsed definition. The root's properties are applied to the form. Each
 * child node becomes a control of its named class, created with the form as owner and parented to
 * its enclosing component. Its properties go through a per-class reader that chains to the shared
 * control, windowed-control and font readers. Each component is bound to the published field of
 * its name, and handlers are looked up by name in the same table. After all components are made,
 * every field must have been bound. The form is then scaled to the running system's text height,
 * aligned and positioned, and its windows are made last; any mismatch throws naming the class and
 * the definition line.
 */
#include "ui/forms/FormReader.h"

#include <string>
#include <utility>
#include <vector>

#include "ui/controls/CppWebBrowser.h"
#include "ui/controls/EzRgnBtn.h"
#include "ui/text/Exception.h"
#include "ui/forms/FormDefinition.h"
#include "ui/controls/Image.h"
#include "ui/controls/Label.h"
#include "ui/controls/Panel.h"
#include "ui/win/Resource.h"
#include "ui/win/Scoped.h"

namespace {

using Property = TDefinitionProperty;
using Choices = std::initializer_list<std::pair<const char*, long>>;

class Reader {
 public:
  Reader(TForm& form, const char* className, std::span<const TPublished> published)
      : form_(form), source_(className), published_(published), bound_(published.size(), false) {}

  void Read(const TDefinitionNode& root);

 private:
  [[noreturn]] void Fail(int line, const AnsiString& what) const {
    ThrowDefinitionError(source_, line, what);
  }
  [[noreturn]] void Unknown(const Property& property, const AnsiString& owner) const {
    Fail(property.line, AnsiString("unknown property \"") + property.name + "\" of " + owner);
  }

  // Number, String, Choice and the readers built on them throw on a value of the wrong kind, so
  // even properties that are ignored are kind-checked.
  long Number(const Property& property) const {
    if (property.value.kind != TDefinitionValue::Number)
      Fail(property.line, property.name + " needs a number");
    return property.value.number;
  }
  AnsiString String(const Property& property) const {
    if (property.value.kind != TDefinitionValue::String)
      Fail(property.line, property.name + " needs a string");
    return property.value.text;
  }
  // Only an identifier can match. A number, a string or an unknown name fails with the allowed
  // names, e.g. for Align: "must be one of alNone alTop alClient".
  long Choice(const Property& property, Choices choices) const {
    if (property.value.kind == TDefinitionValue::Identifier) {
      for (const auto& [name, value] : choices) {
        if (property.value.text == AnsiString(name)) return value;
      }
    }
    AnsiString allowed;
    for (const auto& choice : choices) allowed += AnsiString(" ") + choice.first;
    // Fail never returns, so no return is needed after the loop.
    Fail(property.line, property.name + " must be one of" + allowed);
  }
  bool Boolean(const Property& property) const {
    return Choice(property, {{"true", 1}, {"false", 0}}) != 0;
  }
  TColor Color(const Property& property) const {
    // A number is taken as the colour itself, either an RGB value or a system colour with the high
    // byte set; otherwise it must be one of the four names.
    if (property.value.kind == TDefinitionValue::Number) return property.value.number;
    return Choice(property, {{"clBlack", clBlack},
                             {"clSilver", clSilver},
                             {"clWindowText", clWindowText},
                             {"clBtnFace", clBtnFace}});
  }
  TNotifyEvent Handler(const Property& property) const {
    if (property.value.kind == TDefinitionValue::Identifier) {
      // Only entries with a Handler are searched, so a field of the same name is never taken as a
      // handler; the first match wins.
      for (const TPublished& entry : published_) {
        if (entry.Handler && property.value.text == AnsiString(entry.Name))
          return entry.Handler(form_);
      }
    }
    // A value that is not an identifier also ends here.
    Fail(property.line, AnsiString("no handler \"") + property.value.text + "\" in " + source_);
  }
  void Picture(TPicture& picture, const Property& property) const {
    if (property.value.kind != TDefinitionValue::Identifier)
      Fail(property.line, property.name + " needs a picture name");
    try {
      // The picture is the program module's own resource named by the identifier.
      picture.LoadFromResource(GetModuleHandleW(nullptr), property.value.text.c_str());
    } catch (Exception& error) {
      // A load error is rethrown with the property's line, keeping the picture's own message.
      Fail(property.line, error.Message);
    }
  }

  bool ReadFont(TFont& font, const Property& property) const;
  bool ReadControl(TControl& control, const Property& property) const;
  bool ReadWinControl(TWinControl& control, const Property& property) const;
  bool ReadForm(const Property& property) const;
  bool ReadPanel(TPanel& panel, const Property& property) const;
  bool ReadImage(TImage& image, const Property& property) const;
  bool ReadLabel(TLabel& label, const Property& property) const;
  bool ReadButton(TEzRgnBtn& button, const Property& property) const;
  bool ReadBrowser(TCppWebBrowser& browser, const Property& property) const;
  template <class Control>
  TControl* Make(const TDefinitionNode& node,
                 bool (Reader::*read)(Control&, const Property&) const);
  void ReadComponent(const TDefinitionNode& node, TWinControl& parent);
  TComponent* Create(const TDefinitionNode& node, TWinControl& parent);
  void Bind(const TDefinitionNode& node, TComponent* component);
  void Scale(const TDefinitionNode& root);

  TForm& form_;
  AnsiString source_;
  std::span<const TPublished> published_;
  std::vector<bool> bound_;
};

bool Reader::ReadFont(TFont& font, const Property& property) const {
  const AnsiString& name = property.name;
  // Returns false for any other name so that the caller can try its own properties; dotted names
  // are compared whole.
  if (name == "Font.Height") {
    font.Height = static_cast<int>(Number(property));
  } else if (name == "Font.Name") {
    font.Name = String(property);
  } else if (name == "Font.Color") {
    font.Color = Color(property);
  } else if (name == "Font.Charset") {
    font.Charset = static_cast<BYTE>(Choice(property, {{"ANSI_CHARSET", ANSI_CHARSET},
                                                       {"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                                       {"GB2312_CHARSET", GB2312_CHARSET}}));
  } else {
    return false;
  }
  return true;
}

bool Reader::ReadControl(TControl& control, const Property& property) const {
  const AnsiString& name = property.name;
  if (name == "Left") {
    control.SetLeft(static_cast<int>(Number(property)));
  } else if (name == "Top") {
    control.SetTop(static_cast<int>(Number(property)));
  } else if (name == "Width") {
    control.SetWidth(static_cast<int>(Number(property)));
  } else if (name == "Height") {
    control.SetHeight(static_cast<int>(Number(property)));
  } else if (name == "Align") {
    control.SetAlign(static_cast<TAlign>(
        Choice(property, {{"alNone", alNone}, {"alTop", alTop}, {"alClient", alClient}})));
  } else if (name == "Hint") {
    control.SetHint(String(property));
  } else if (name == "ShowHint") {
    control.SetShowHint(Boolean(property));
  } else if (name == "Visible") {
    control.SetVisible(Boolean(property));
  } else if (name == "OnClick") {
    control.OnClick = Handler(property);
  } else {
    return false;
  }
  return true;
}

bool Reader::ReadWinControl(TWinControl& control, const Property& property) const {
  const AnsiString& name = property.name;
  // Control properties are tried first. A name neither reader knows returns false for the class
  // reader to try next.
  if (ReadControl(control, property)) return true;
  if (name == "Color") {
    control.SetColor(Color(property));
  } else if (name == "BorderWidth") {
    control.SetBorderWidth(static_cast<int>(Number(property)));
  } else if (name == "TabOrder" || name == "Ctl3D" || name == "ParentCtl3D") {
    // Kept for the record: the controls here take no keyboard focus by Tab
    // and are drawn flat.
    if (name == "TabOrder")
      Number(property);
    else
      Boolean(property);
  } else {
    return false;
  }
  return true;
}

bool Reader::ReadForm(const Property& property) const {
  const AnsiString& name = property.name;
  // Order: control and windowed properties, then the form's font, then form-only names; a name
  // none of them knows returns false and Read reports it.
  if (ReadWinControl(form_, property) || ReadFont(form_.Font, property)) return true;
  if (name == "ClientWidth") {
    form_.SetClientWidth(static_cast<int>(Number(property)));
  } else if (name == "ClientHeight") {
    form_.SetClientHeight(static_cast<int>(Number(property)));
  } else if (name == "BorderStyle") {
    // The value is checked, then discarded.
    Choice(property, {{"bsNone", 0}});  // the only kind of form made here
  } else if (name == "Caption") {
    form_.SetCaption(String(property));
  } else if (name == "Position") {
    form_.Position = static_cast<TPosition>(
        Choice(property, {{"poDesigned", poDesigned}, {"poDesktopCenter", poDesktopCenter}}));
  } else if (name == "OnDestroy") {
    form_.OnDestroy = Handler(property);
  } else if (name == "PixelsPerInch" || name == "TextHeight") {
    // Checked as numbers here, so Scale can read their number field without checking the kind
    // again.
    Number(property);  // read by the scaling
  } else if (name == "OldCreateOrder") {
    // Accepted as true or false and otherwise ignored.
    Boolean(property);
  } else {
    return false;
  }
  return true;
}

bool Reader::ReadPanel(TPanel& panel, const Property& property) const {
  if (ReadWinControl(panel, property)) return true;
  if (property.name == "BevelOuter") {
    Choice(property, {{"bvNone", 0}});  // panels here are flat
    return true;
  }
  return false;
}

bool Reader::ReadImage(TImage& image, const Property& property) const {
  const AnsiString& name = property.name;
  if (ReadControl(image, property)) return true;
  if (name == "Picture") {
    // The picture is loaded before PictureChanged, which resizes the image if AutoSize is already
    // on. If AutoSize comes later, SetAutoSize does the resize, so either order ends sized to the
    // picture.
    Picture(image.Picture(), property);
    image.PictureChanged();
  } else if (name == "Stretch") {
    image.SetStretch(Boolean(property));
  } else if (name == "Transparent") {
    image.Transparent = Boolean(property);
  } else if (name == "AutoSize") {
    image.SetAutoSize(Boolean(property));
  } else {
    return false;
  }
  return true;
}

bool Reader::ReadLabel(TLabel& label, const Property& property) const {
  const AnsiString& name = property.name;
  // Font properties set the label's own font; ParentFont decides at paint time whether that font
  // or the form's is used.
  if (ReadControl(label, property) || ReadFont(label.Font, property)) return true;
  if (name == "Caption") {
    label.SetCaption(String(property));
  } else if (name == "ParentFont") {
    label.ParentFont = Boolean(property);
  } else if (name == "Transparent") {
    Choice(property, {{"true", 1}});  // labels here are always transparent
  } else {
    return false;
  }
  return true;
}

bool Reader::ReadButton(TEzRgnBtn& button, const Property& property) const {
  const AnsiString& name = property.name;
  if (ReadWinControl(button, property) || ReadFont(button.Font, property)) return true;
  // The four picture names only choose a target here; the one load below serves whichever was
  // chosen.
  TPicture* picture = nullptr;
  if (name == "PicIdle") {
    picture = &button.PicIdle;
  } else if (name == "PicUp") {
    picture = &button.PicUp;
  } else if (name == "PicDown") {
    picture = &button.PicDown;
  } else if (name == "PicDsbld") {
    picture = &button.PicDsbld;
  } else if (name == "Enabled") {
    button.SetEnabled(Boolean(property));
  } else if (name == "PaintMode") {
    Choice(property, {{"pmNormal", 0}});  // pictures are drawn unscaled and opaque
  } else {
    return false;
  }
  if (picture) {
    Picture(*picture, property);
    button.PicturesChanged();
  }
  return true;
}

bool Reader::ReadBrowser(TCppWebBrowser& browser, const Property& property) const {
  // The browser takes only windowed-control properties.
  return ReadWinControl(browser, property);
}

// Makes a component of the class `read` reads, owned by the form, and reads
// its properties into it; a property the class does not have throws.
template <class Control>
TControl* Reader::Make(const TDefinitionNode& node,
                       bool (Reader::*read)(Control&, const Property&) const) {
  // Every control gets the form as owner, not its parent, however deeply it is nested in the
  // definition.
  auto* control = new Control(&form_);
  control->SetName(node.name);
  for (const Property& property : node.properties) {
    // The class reader returns false for a name that neither it nor the readers it chains know.
    // Unknown then throws with the component's name and class, e.g. 'unknown property "X" of
    // Panel1 (TPanel)'.
    if (!(this->*read)(*control, property))
      Unknown(property, node.name + " (" + node.className + ")");
  }
  return control;
}

TComponent* Reader::Create(const TDefinitionNode& node, TWinControl& parent) {
  const AnsiString& kind = node.className;
  // The control joins its parent complete, so that it is aligned by its own
  // Align and bounds. Its window comes later, with the others (see Read).
  TControl* control = nullptr;
  // Class names are matched exactly; each one maps to its own property reader through Make.
  if (kind == "TPanel") {
    control = Make(node, &Reader::ReadPanel);
  } else if (kind == "TImage") {
    control = Make(node, &Reader::ReadImage);
  } else if (kind == "TLabel") {
    control = Make(node, &Reader::ReadLabel);
  } else if (kind == "TEzRgnBtn") {
    control = Make(node, &Reader::ReadButton);
  } else if (kind == "TCppWebBrowser") {
    control = Make(node, &Reader::ReadBrowser);
  } else {
    // Fail never returns, so control is set whenever SetParent is reached.
    Fail(node.line, AnsiString("unknown class \"") + kind + "\" of " + node.name);
  }
  control->SetParent(&parent);
  return control;
}

void Reader::Bind(const TDefinitionNode& node, TComponent* component) {
  for (size_t i = 0; i < published_.size(); ++i) {
    const TPublished& entry = published_[i];
    // Handler-only entries are skipped; the node's name must match the entry's exactly.
    if (!entry.BindField || !(node.name == AnsiString(entry.Name))) continue;
    // BindField refuses a component of a class other than the field's, e.g. a TLabel node for a
    // TImage field.
    if (!entry.BindField(form_, component)) {
      Fail(node.line,
           AnsiString("field ") + node.name + " of " + source_ + " is not a " + node.className);
    }
    // Only the first matching entry is bound. A second entry of the same name stays unbound and
    // makes Read fail. Two components of one name both bind to the first entry, and the later one
    // overwrites the field.
    bound_[i] = true;
    return;
  }
  // Reached when no entry matches: every component must have a field.
  Fail(node.line, AnsiString("component ") + node.name + " has no field in " + source_);
}

void Reader::ReadComponent(const TDefinitionNode& node, TWinControl& parent) {
  // Each component is made, then bound, then its children are read into it depth-first, so the
  // definition's order is the creation order.
  TComponent* component = Create(node, parent);
  Bind(node, component);
  if (node.children.empty()) return;
  auto* container = dynamic_cast<TWinControl*>(component);
  // Only windowed controls may hold components; e.g. a TLabel or TImage node with nested
  // components fails here.
  if (!container) Fail(node.line, node.name + " cannot hold other components");
  for (const TDefinitionNode& child : node.children) ReadComponent(child, *container);
}

// As designed for `PixelsPerInch` and a text height of `TextHeight`: the
// form's font follows the screen's pixels per inch, and when it then measures
// another text height here, every position and size follows in proportion.
void Reader::Scale(const TDefinitionNode& root) {
  // If either property repeats, the last value wins. Both must be positive, or the designed sizes
  // are kept unscaled.
  long designDpi = 0, designTextHeight = 0;
  for (const Property& property : root.properties) {
    if (property.name == "PixelsPerInch") designDpi = property.value.number;
    if (property.name == "TextHeight") designTextHeight = property.value.number;
  }
  if (designDpi <= 0 || designTextHeight <= 0) return;
  int screenDpi = GetDeviceCaps(ScopedGetDC(nullptr).get(), LOGPIXELSY);
  // The font height is scaled first, by screen over designed pixels per inch; e.g. -12 designed at
  // 96 becomes -18 at 144.
  if (screenDpi != designDpi) form_.Font.Height = MulDiv(form_.Font.Height, screenDpi, designDpi);
  // The rescaled font's measured height against the designed one gives the ratio m/d applied to
  // every size.
  int m = form_.Font.TextHeight(), d = static_cast<int>(designTextHeight);
  // Equal heights need no change, and 0 means the font was not measured, so the designed size is
  // kept.
  if (m == d || m <= 0) return;

  // E.g. TextHeight 13 measured as 20: a ClientWidth of 390 becomes MulDiv(390, 20, 13) = 600.
  form_.SetClientWidth(MulDiv(form_.ClientWidth(), m, d));
  form_.SetClientHeight(MulDiv(form_.ClientHeight(), m, d));
  for (int i = 0; i < form_.ComponentCount(); ++i) {
    // Each control scales its own bounds; a label with its own font also scales that font's
    // height.
    if (auto* control = dynamic_cast<TControl*>(form_.Components(i))) control->ChangeScale(m, d);
  }
}

void Reader::Read(const TDefinitionNode& root) {
  // The root must be the class that was asked for; e.g. reading "TFormMain" needs a TFormMain
  // root.
  if (!(root.className == AnsiString(source_))) {
    Fail(root.line, AnsiString("the definition is of ") + root.className + ", not " + source_);
  }
  form_.SetName(root.name);
  // Every root property must be known to ReadForm; an unknown one throws before any child is
  // created.
  for (const Property& property : root.properties) {
    if (!ReadForm(property)) Unknown(property, root.name + " (" + root.className + ")");
  }
  // Children are made in definition order, each parented to the form or to its enclosing
  // component.
  for (const TDefinitionNode& child : root.children) ReadComponent(child, form_);
  // Every field entry must have been matched by a component, so each published field is set when
  // Read returns.
  for (size_t i = 0; i < published_.size(); ++i) {
    if (published_[i].BindField && !bound_[i]) {
      Fail(root.line, AnsiString("field ") + published_[i].Name + " of " + source_ +
                          " has no component in the definition");
    }
  }
  // Scaling runs after all properties and components are read, since it rescales the sizes they
  // set and reads the form's final font.
  Scale(root);
  // Aligning follows scaling so that aligned children fill the scaled client area; positioning
  // follows both, at the form's final size.
  form_.AlignControls();
  form_.ApplyPosition();
  // The windows come last, each made once in its final place: made with the
  // components, every one would be moved again by the scaling, the alignment
  // and the form's position, and under Wine each move of a window costs.
  form_.Handle();
}

}  // namespace

void ReadFormDefinitionText(TForm& form, const char* className, const std::string& text,
                            std::span<const TPublished> published) {
  // Parse errors and read errors both name the class as their source.
  Reader(form, className, published).Read(ParseFormDefinition(text, className));
}

void ReadFormDefinition(TForm& form, const char* className, std::span<const TPublished> published) {
  // The definition is the RCDATA resource named after the class; a null view means none was found.
  std::string_view text = RcData(GetModuleHandleW(nullptr), className);
  if (!text.data())
    throw Exception(AnsiString("Form definition ") + className + " not found in the program");
  // The copy lives until the whole read ends, outliving the parser that refers to it.
  ReadFormDefinitionText(form, className, std::string(text), published);
}
