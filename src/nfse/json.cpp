// The JSON reader over Qt's JSON classes: reads by member name, nested
// wrappers that write back into their parents, and the writing side.

#include "nfse/json.h"

#include "nfse/leitura_xml.h"
#include "platform/strings.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

namespace nfse {

namespace {

// Raised by the two Parse functions when the text is valid JSON but its root is of the other kind,
// an array for an object or the reverse.
const QString kInvalidCast = QStringLiteral("Invalid class typecast");

// The type's name for the message of semConversao. A missing value is named "null" like a JSON
// null, so the message does not tell them apart.
const char* nomeDoTipo(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return "null";
    case QJsonValue::Bool:
        return "boolean";
    case QJsonValue::Double:
        return "number";
    case QJsonValue::String:
        return "string";
    case QJsonValue::Array:
        return "array";
    case QJsonValue::Object:
        return "object";
    }
    return "null";
}

// Being noreturn, it lets numero() end its default branch without a value, and lets callers go on
// after the check knowing the type is right.
[[noreturn]] void semConversao(const QJsonValue& v, const char* alvo) {
    throw EInvalidCast(QStringLiteral("Cannot cast %1 into %2").arg(QLatin1String(nomeDoTipo(v)), QLatin1String(alvo)));
}

bool vazio(const QJsonValue& v) {
    return v.isNull() || v.isUndefined();
}

// No value for a text of blanks; otherwise the parsed object or array.
QJsonValue analisar(const QString& texto) {
    // Undefined stands for "no text", which the Parse functions turn into an empty object or
    // array; a text that is not blank but malformed raises instead.
    if (platform::Trim(texto).isEmpty())
        return QJsonValue(QJsonValue::Undefined);
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &erro);
    // The offset counts bytes of the UTF-8 form, not characters: each accented letter before the
    // error moves it one further.
    if (erro.error != QJsonParseError::NoError)
        throw EJSONException(QStringLiteral("%1 (posição %2)").arg(erro.errorString()).arg(erro.offset));
    // fromJson accepts only an object or an array as the root, so what is not an array here is an
    // object.
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// QJsonDocument can only hold an object or an array, so a plain value is written inside a
// one-element array and the brackets are cut off: 12.5 becomes "[12.5]", then "12.5". A string
// keeps its quotes here; texto() handles strings before it gets this far.
QString compacto(const QJsonValue& v) {
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    const QString r = QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
    return r.mid(1, r.size() - 2);
}

// The text of any value: a string without quotes, null or missing as empty, the rest as compact
// JSON, so true gives "true" and an object gives its whole source.
QString texto(const QJsonValue& v) {
    if (vazio(v))
        return {};
    if (v.isString())
        return v.toString();
    return compacto(v);
}

// A JSON number: point as the decimal separator, nothing else around it.
double numeroDeTexto(const QString& s) {
    static const QRegularExpression numero(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    bool ok = false;
    const double v = numero.match(s).hasMatch() ? s.toDouble(&ok) : 0.0;
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' não é um número válido").arg(s));
    return v;
}

// Null and missing count as 0 and a boolean as 1 or 0; a string must be a JSON number, and an
// object or array raises.
double numero(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return 0;
    case QJsonValue::Bool:
        return v.toBool() ? 1 : 0;
    case QJsonValue::Double:
        return v.toDouble();
    case QJsonValue::String:
        return numeroDeTexto(v.toString());
    default:
        semConversao(v, "number");
    }
}

qint64 inteiro(const QJsonValue& v) {
    // toInteger returns a whole number exactly, even beyond the 53 bits a double holds; its
    // argument is the fallback for a fraction, which is cut towards zero (2.7 gives 2). Numbers
    // given as text take the other path, through double.
    if (v.isDouble())
        return v.toInteger(static_cast<qint64>(v.toDouble()));
    return static_cast<qint64>(numero(v));
}

// A date of 0 or less means "no date" and gives an empty text, which AddPair then leaves out
// unless AddEmpty is set.
QString formatar(platform::TDateTime v, const QString& mascara) {
    return v <= 0 ? QString() : platform::QDateTimeFromDateTime(v).toString(mascara);
}

} // namespace

// Frees the nested wrappers, the last one stored first. The destructors of the derived classes
// call it so that the wrappers go while the parent's FJSON still exists.
void TJSON::LiberarContextos() {
    while (!FContexts.empty())
        FContexts.pop_back();
}

// ---- object -------------------------------------------------------------------

TJSONObject::~TJSONObject() {
    LiberarContextos();
}

// Blank text gives an empty object, never a null pointer.
std::unique_ptr<TJSONObject> TJSONObject::Parse(const QString& AJSONString) {
    auto r = std::make_unique<TJSONObject>();
    const QJsonValue v = analisar(AJSONString);
    if (v.isUndefined())
        return r;
    if (!v.isObject())
        throw EInvalidCast(kInvalidCast);
    r->FJSON = v.toObject();
    return r;
}

// Qt keeps the members of an object sorted by key, so the text follows that order and not the
// order of the AddPair calls.
QString TJSONObject::ToJSON() const {
    return compacto(FJSON);
}

// The AddPair methods store through here, because a nested wrapper works on its own copy of the
// value. After a change it hands that copy to the parent, whose own Definir passes it on: setting
// x in b, inside a, stores b in a and then a in the root. An existing member of the same name is
// replaced.
void TJSONObject::Definir(const QString& AName, const QJsonValue& v) {
    FJSON.insert(AName, v);
    if (FGravarNoPai)
        FGravarNoPai(FJSON);
}

QString TJSONObject::GetAsString(const QString& AName) const {
    return texto(membro(AName));
}

// The amount passes through double, with the same conversions and errors as GetAsFloat.
platform::Currency TJSONObject::GetAsCurrency(const QString& AName) const {
    return platform::Currency::fromDouble(GetAsFloat(AName));
}

double TJSONObject::GetAsFloat(const QString& AName) const {
    return numero(membro(AName));
}
int TJSONObject::GetAsInteger(const QString& AName) const {
    return static_cast<int>(inteiro(membro(AName)));
}
qint64 TJSONObject::GetAsInt64(const QString& AName) const {
    return inteiro(membro(AName));
}

// Accepts true and false as text in any letter case; other values are judged as numbers, so "1" is
// true, "0", null and a missing member are false, and "sim" raises EConvertError.
bool TJSONObject::GetAsBoolean(const QString& AName) const {
    const QJsonValue v = membro(AName);
    if (v.isBool())
        return v.toBool();
    if (v.isString() && v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (v.isString() && v.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (v.isObject() || v.isArray())
        semConversao(v, "boolean");
    return numero(v) != 0;
}

platform::TDateTime TJSONObject::GetAsISODate(const QString& AName) const {
    const QString t = GetAsString(AName);
    // 0 is the empty date, which formatar writes back as an empty text.
    return t.isEmpty() ? 0 : EncodeDataHora(t, QStringLiteral("yyyy-MM-dd"));
}

platform::TDateTime TJSONObject::GetAsDateTimeBr(const QString& AName) const {
    const QString t = GetAsString(AName);
    return t.isEmpty() ? 0 : EncodeDataHora(t, QStringLiteral("DD-MM-YYYY"));
}

platform::TDateTime TJSONObject::GetAsISODateTime(const QString& AName) const {
    const QString t = GetAsString(AName);
    return t.isEmpty() ? 0 : EncodeDataHora(t);
}

platform::TDateTime TJSONObject::GetAsISOTime(const QString& AName) const {
    const QString t = GetAsString(AName);
    // Only the first eight characters count, so a fraction or a zone is dropped: "14:30:05-03:00"
    // is read as 14:30:05.
    return t.isEmpty() ? 0 : StringToDateTime(t.left(8), QStringLiteral("hh:mm:ss"));
}

// Returns null for a missing or null member and creates nothing, so the caller must test the
// pointer. Ownership goes to Guardar; the caller must not delete the result.
TJSONObject* TJSONObject::GetAsJSONObject(const QString& AName) {
    const QJsonValue v = membro(AName);
    if (vazio(v))
        return nullptr;
    if (!v.isObject())
        semConversao(v, "object");
    auto w = std::make_unique<TJSONObject>(v.toObject());
    // The name is captured by copy but the parent by address, so the wrapper must not be written
    // to after the parent is gone. Each call makes a new copy, and a write replaces the whole
    // member with that wrapper's copy.
    w->FGravarNoPai = [this, AName](const QJsonValue& novo) { Definir(AName, novo); };
    return Guardar(std::move(w));
}

TJSONArray* TJSONObject::GetAsJSONArray(const QString& AName) {
    const QJsonValue v = membro(AName);
    // Unlike GetAsJSONObject, this never returns null, and asking for a missing member adds it as
    // []. A null member stays null until something is written through the wrapper.
    if (v.isUndefined())
        Definir(AName, QJsonArray());
    else if (!v.isNull() && !v.isArray())
        semConversao(v, "array");
    auto w = std::make_unique<TJSONArray>(v.toArray());
    w->FGravarNoPai = [this, AName](const QJsonValue& novo) { Definir(AName, novo); };
    return Guardar(std::move(w));
}

QStringList TJSONObject::GetAsSplitResult(const QString& AName) const {
    const QJsonValue v = membro(AName);
    if (vazio(v))
        return {};
    if (!v.isArray())
        semConversao(v, "array");
    // Elements of any type become texts, and the positions are kept: [1,"a",null] gives "1", "a"
    // and an empty text.
    QStringList r;
    for (const QJsonValue& e : v.toArray())
        r << texto(e);
    return r;
}

bool TJSONObject::IsNull(const QString& AName) const {
    return vazio(membro(AName));
}

QJsonValue TJSONObject::GetAsValue(const QString& AName) const {
    const QJsonValue v = membro(AName);
    // Callers get Null for a missing member, so they have a single empty case to test.
    return v.isUndefined() ? QJsonValue(QJsonValue::Null) : v;
}

// The Value overloads pick the getter by the type of the target and return this object so that
// calls can be chained. The target is overwritten even when the member is missing (here with
// false); if the getter raises, it keeps its old value.
TJSONObject& TJSONObject::Value(const QString& AName, bool& AValue) {
    AValue = GetAsBoolean(AName);
    return *this;
}
TJSONObject& TJSONObject::Value(const QString& AName, double& AValue) {
    AValue = GetAsFloat(AName);
    return *this;
}
TJSONObject& TJSONObject::Value(const QString& AName, int& AValue) {
    AValue = GetAsInteger(AName);
    return *this;
}
TJSONObject& TJSONObject::Value(const QString& AName, qint64& AValue) {
    AValue = GetAsInt64(AName);
    return *this;
}
TJSONObject& TJSONObject::Value(const QString& AName, QString& AValue) {
    AValue = GetAsString(AName);
    return *this;
}
TJSONObject& TJSONObject::Value(const QString& AName, platform::Currency& AValue) {
    AValue = GetAsCurrency(AName);
    return *this;
}
TJSONObject& TJSONObject::Value(const QString& AName, QStringList& AValue) {
    AValue = GetAsSplitResult(AName);
    return *this;
}
TJSONObject& TJSONObject::ValueISODate(const QString& AName, platform::TDateTime& AValue) {
    AValue = GetAsISODate(AName);
    return *this;
}
TJSONObject& TJSONObject::ValueISODateTime(const QString& AName, platform::TDateTime& AValue) {
    AValue = GetAsISODateTime(AName);
    return *this;
}
TJSONObject& TJSONObject::ValueISOTime(const QString& AName, platform::TDateTime& AValue) {
    AValue = GetAsISOTime(AName);
    return *this;
}

// False is a value like any other and is written, whereas the numeric overloads skip 0 by default
// of AddEmpty being false.
TJSONObject& TJSONObject::AddPair(const QString& AName, bool AValue) {
    Definir(AName, AValue);
    return *this;
}

TJSONObject& TJSONObject::AddPair(const QString& AName, double AValue, bool AddEmpty) {
    // Skipping leaves the object as it was: a member already stored under this name is not removed
    // or set to 0.
    if (AValue != 0 || AddEmpty)
        Definir(AName, AValue);
    return *this;
}

TJSONObject& TJSONObject::AddPair(const QString& AName, int AValue, bool AddEmpty) {
    if (AValue != 0 || AddEmpty)
        Definir(AName, AValue);
    return *this;
}

TJSONObject& TJSONObject::AddPair(const QString& AName, qint64 AValue, bool AddEmpty) {
    if (AValue != 0 || AddEmpty)
        Definir(AName, AValue);
    return *this;
}

TJSONObject& TJSONObject::AddPair(const QString& AName, const QString& AValue, bool AddEmpty) {
    if (!AValue.isEmpty() || AddEmpty)
        Definir(AName, AValue);
    return *this;
}

// Without this overload a string literal would pick the bool one, since C++ prefers the built-in
// pointer-to-bool conversion to building a QString, and "abc" would be stored as true.
TJSONObject& TJSONObject::AddPair(const QString& AName, const char* AValue, bool AddEmpty) {
    return AddPair(AName, QString::fromUtf8(AValue), AddEmpty);
}

TJSONObject& TJSONObject::AddPair(const QString& AName, const QStringList& AValue) {
    // Qt writes each text as a JSON string, quotes and backslashes escaped.
    Definir(AName, QJsonArray::fromStringList(AValue));
    return *this;
}

// The member receives the array's content as it is now, so fill the array before the call. A null
// pointer adds nothing; an empty array is skipped unless AddEmpty is set.
TJSONObject& TJSONObject::AddPair(const QString& AName, std::unique_ptr<TJSONArray> AValue, bool AddEmpty) {
    if (!AValue)
        return *this;
    if (AValue->Count() > 0 || AddEmpty)
        Definir(AName, AValue->FJSON);
    // Kept even when the member was skipped, so that a plain pointer the caller still has to the
    // array does not dangle at once.
    Guardar(std::move(AValue));
    return *this;
}

TJSONObject& TJSONObject::AddPair(const QString& AName, std::unique_ptr<TJSONObject> AValue) {
    if (!AValue)
        return *this;
    // An empty object is stored as {}, with no AddEmpty to ask for. The content is read before the
    // move below empties the pointer.
    Definir(AName, AValue->FJSON);
    Guardar(std::move(AValue));
    return *this;
}

TJSONObject& TJSONObject::AddPairISODateTime(const QString& AName, platform::TDateTime AValue, bool AddEmpty) {
    return AddPair(AName, formatar(AValue, QStringLiteral("yyyy-MM-ddTHH:mm:ss")), AddEmpty);
}

TJSONObject& TJSONObject::AddPairISODate(const QString& AName, platform::TDateTime AValue, bool AddEmpty) {
    return AddPair(AName, formatar(AValue, QStringLiteral("yyyy-MM-dd")), AddEmpty);
}

TJSONObject& TJSONObject::AddPairISOTime(const QString& AName, platform::TDateTime AValue, bool AddEmpty) {
    return AddPair(AName, formatar(AValue, QStringLiteral("HH:mm:ss")), AddEmpty);
}

TJSONObject& TJSONObject::AddPairJSONObject(const QString& AName, const QString& AValue) {
    const auto origem = Parse(AValue);
    // AValue is the text of an object that holds the member, not of the member itself: for AName
    // "a", {"a":{"b":1}} stores {"b":1}. If it is missing or not an object, {} is stored.
    const QJsonValue v = origem->FJSON.value(AName);
    Definir(AName, v.isObject() ? v : QJsonValue(QJsonObject()));
    return *this;
}

TJSONObject& TJSONObject::AddPairJSONArray(const QString& AName, const QString& AValue) {
    // Here the text is the array itself, without an enclosing name, and blank text stores [].
    const auto origem = TJSONArray::Parse(AValue);
    Definir(AName, origem->FJSON);
    return *this;
}

// ---- array --------------------------------------------------------------------

TJSONArray::~TJSONArray() {
    LiberarContextos();
}

std::unique_ptr<TJSONArray> TJSONArray::Parse(const QString& AJSONString) {
    auto r = std::make_unique<TJSONArray>();
    const QJsonValue v = analisar(AJSONString);
    if (v.isUndefined())
        return r;
    if (!v.isArray())
        throw EInvalidCast(kInvalidCast);
    r->FJSON = v.toArray();
    return r;
}

QString TJSONArray::ToJSON() const {
    return compacto(FJSON);
}

QJsonValue TJSONArray::item(int AIndex) const {
    // Checked here because QJsonArray::at returns an undefined value for a bad index, which
    // texto() would turn into an empty text without any error.
    if (AIndex < 0 || AIndex >= Count())
        throw platform::EArgumentOutOfRange(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return FJSON.at(AIndex);
}

QString TJSONArray::GetItems(int AIndex) const {
    return texto(item(AIndex));
}

// A null element raises here ("Cannot cast null into object"), where GetAsJSONObject would return
// null. The wrapper holds a copy of the element and is given no FGravarNoPai.
TJSONObject* TJSONArray::GetItemAsJSONObject(int AIndex) {
    const QJsonValue v = item(AIndex);
    if (!v.isObject())
        semConversao(v, "object");
    auto w = std::make_unique<TJSONObject>();
    w->FJSON = v.toObject();
    return Guardar(std::move(w));
}

// The array's counterpart of the second half of Definir: methods that change FJSON call it
// afterwards, or the parent would keep the old content.
void TJSONArray::Alterado() {
    if (FGravarNoPai)
        FGravarNoPai(FJSON);
}

TJSONArray& TJSONArray::AddElement(const QString& AValue) {
    // Stored as a JSON string whatever it looks like: "5" is written with its quotes.
    FJSON.append(AValue);
    Alterado();
    return *this;
}

TJSONArray& TJSONArray::AddElementJSONString(const QString& AValue) {
    // The text is parsed before anything is appended, so malformed text raises and leaves the
    // array unchanged; blank text appends {}.
    FJSON.append(TJSONObject::Parse(AValue)->FJSON);
    Alterado();
    return *this;
}

TJSONArray& TJSONArray::AddElementJSON(std::unique_ptr<TJSONObject> AValue) {
    if (!AValue)
        return *this;
    // The content is copied before ownership moves away in the next step; reversed, AValue would
    // be null here.
    FJSON.append(AValue->FJSON);
    Guardar(std::move(AValue));
    Alterado();
    return *this;
}

void TJSONArray::Clear() {
    FJSON = QJsonArray();
    Alterado();
}

} // namespace nfse
