/*
 * Turns values into delimited fields and gathers finished lines into a Windows-1252 file. The
 * Campo functions do the formatting and most of the Fill functions only hand their result on as a
 * QString. Lines enter through Add or AddPronta into FConteudo, with their encoded bytes kept
 * beside them in FBytes. FLinhasEmBytes counts the lines those bytes cover; the bytes are used
 * only while it equals the size of FConteudo, and -1 marks them as out of step. WriteBuffer
 * appends everything to the file, on request or when FLinhasBuffer lines have gathered.
 */
#include "txtclass.h"

#include "numberformat.h"
#include "platform/strings.h"
#include "platform/win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace sped {
namespace {

// Goes by the stored type, not by whether a conversion would work: the text "12" and a bool are
// not numeric here. Currency has no constant type id to use as a case label, hence the comparison
// in the default branch.
bool isNumericVariant(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return v.metaType() == QMetaType::fromType<platform::Currency>();
    }
}

bool isUnassigned(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// The 64-bit integers are cast straight to long double because a double holds only 53 bits:
// 9007199254740993 would come out as 9007199254740992. Text may use a decimal comma, so "1,5"
// gives 1.5, but "1.234,56" turns into "1.234.56" and raises EConvertError.
long double variantToReal(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<platform::Currency>())
        return v.value<platform::Currency>().toLongDouble();
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
    case QMetaType::Long:
        return static_cast<long double>(v.toLongLong());
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return static_cast<long double>(v.toULongLong());
    default:
        break;
    }
    if (isNumericVariant(v))
        return static_cast<long double>(v.toDouble());
    bool ok = false;
    QString text = platform::Trim(v.toString());
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const double d = text.toDouble(&ok);
    if (!ok)
        throw platform::EConvertError(
            QStringLiteral("Não foi possível converter o valor \"%1\" em número.").arg(v.toString()));
    return static_cast<long double>(d);
}

// A line of the file is one record: a carriage return, line feed, tab, NUL or
// any other control character of a text would break it, so each run of them
// becomes a single blank.
// (The control characters are U+0000 to U+001F and U+007F to U+009F.)
bool Controle(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Only neighbouring control characters merge: "A\r\n\tB" becomes "A B", while an ordinary blank
// beside a run stays as an extra one. Text without control characters is returned as it is, with
// no new string built.
QString SemCaracteresDeControle(const QString& v) {
    const auto controle = Controle;
    if (std::none_of(v.cbegin(), v.cend(), controle))
        return v;
    QString r;
    r.reserve(v.size());
    bool anterior = false;
    for (QChar c : v) {
        const bool e = controle(c);
        if (!e)
            r += c;
        else if (!anterior)
            r += QLatin1Char(' ');
        anterior = e;
    }
    return r;
}

} // namespace

TTXTClass::TTXTClass() = default;
TTXTClass::~TTXTClass() = default;

// Zero, which negative values also become, turns off both the automatic write in Acrescenta and
// the clearing at the end of WriteBuffer.
void TTXTClass::SetLinhasBuffer(int Value) {
    FLinhasBuffer = Value < 0 ? 0 : Value;
}

// Whether a text is a field as it stands: no control character, no
// delimiter to drop, no blank to trim at either end.
bool TTXTClass::CampoPronto(QStringView Value) const {
    // These tests must mirror the clean-up steps of CampoTexto. A step added there and not tested
    // here would be skipped for texts that already have the right size.
    const bool semDelimitador = FReplaceDelimitador && !FDelimitador.isEmpty();
    if (semDelimitador && FDelimitador.size() == 1) {
        // one pass for the usual one-character delimiter
        const char16_t delimitador = FDelimitador.front().unicode();
        for (const QChar c : Value)
            if (Controle(c) || c.unicode() == delimitador)
                return false;
    } else {
        for (const QChar c : Value)
            if (Controle(c))
                return false;
        if (semDelimitador && Value.contains(FDelimitador))
            return false;
    }
    return !FTrimString || Value.isEmpty() || (Value.front().unicode() > 32 && Value.back().unicode() > 32);
}

// The order of the steps matters. Control characters become blanks before the trim, so those at
// the ends disappear; the delimiter is removed before it too, as that may expose a blank. Size is
// applied last, to the text that will really be written. Filling goes on the left and cutting
// keeps the left part: with Size 3 and "0", "7" gives "007" and "12345" gives "123". Nulo looks at
// the text as received, before any cleaning.
TCampo TTXTClass::CampoTexto(const QString& Value, int Size, bool Nulo, QChar Caracter) const {
    if (Nulo && Value.isEmpty())
        return CampoVazio();
    if ((Size <= 0 || Value.size() == Size) && CampoPronto(Value))
        return TCampo(FDelimitador, Value);
    QString v = SemCaracteresDeControle(Value);
    if (FReplaceDelimitador && !FDelimitador.isEmpty())
        v.remove(FDelimitador);
    if (FTrimString)
        v = platform::Trim(v);
    if (Size > 0) {
        if (v.size() > Size)
            v.truncate(Size);
        else if (v.size() < Size)
            v.prepend(QString(Size - v.size(), Caracter));
    }
    return TCampo(FDelimitador, std::move(v));
}

// The number is written directly into the field's own short buffer. A negative result means that
// nothing was written, because the mask has more than plain placeholders or the text may need over
// kCurto characters; the field is then made from a QString.
TCampo TTXTClass::CampoMascara(std::int64_t TenThousandths, const QString& Mascara) const {
    TCampo campo(FDelimitador);
    const qsizetype escritos = WriteMaskTenThousandths(TenThousandths, Mascara, campo.Escrita(), TCampo::kCurto);
    if (escritos < 0)
        return TCampo(FDelimitador, FormatMaskTenThousandths(TenThousandths, Mascara));
    campo.Escritos(escritos);
    return campo;
}

// With a mask, given here or taken from FCurMascara, the number is written as the mask says, and
// Size, Decimal and Caracter have no effect. Without one, or with "#", the decimal comma is
// dropped and the digits are fitted to Size: 12.34 with two decimals, Size 6 and "0" gives
// "001234".
TCampo TTXTClass::CampoReal(long double Value, int Size, int Decimal, bool Nulo, QChar Caracter,
                            const QString& Mascara) const {
    const QString& mask = Mascara.isEmpty() ? FCurMascara : Mascara;
    if (Nulo && Value == 0)
        return CampoVazio();
    if (!mask.isEmpty() && mask != QLatin1String("#"))
        return CampoMascara(ToTenThousandths(Value), mask);

    QString digits = FormatDecimalPlain(Value, Decimal);
    if (Decimal > 0)
        digits.remove(QLatin1Char(','));
    // Going through an integer drops leading zeros and lets a value that rounds to zero count as
    // null: 0.05 with two decimals gives "005" and then "5", while 0.001 gives "000" and then an
    // empty field. More digits than 64 bits can hold raise EConvertError.
    if (Nulo) {
        bool ok = false;
        const qint64 n = digits.toLongLong(&ok);
        if (!ok)
            throw platform::EConvertError(QStringLiteral("\"%1\" não é um número inteiro válido").arg(digits));
        return CampoInt(n, Size, Nulo, Caracter);
    }
    return CampoTexto(digits, Size, false, Caracter);
}

// With a mask the raw count of ten-thousandths is formatted as it is, with no trip through
// floating point. Otherwise CampoReal resolves the same mask again and so takes its unmasked
// branch.
TCampo TTXTClass::CampoMoeda(platform::Currency Value, int Size, int Decimal, bool Nulo, QChar Caracter,
                             const QString& Mascara) const {
    const QString& mask = Mascara.isEmpty() ? FCurMascara : Mascara;
    if (!mask.isEmpty() && mask != QLatin1String("#")) {
        if (Nulo && Value.isZero())
            return CampoVazio();
        return CampoMascara(Value.raw(), mask);
    }
    return CampoReal(Value.toLongDouble(), Size, Decimal, Nulo, Caracter, Mascara);
}

TCampo TTXTClass::CampoInt(std::int64_t Value, int Size, bool Nulo, QChar Caracter) const {
    if (Nulo && Value == 0)
        return CampoVazio();
    // the decimal digits, a "-" in front of a negative number
    char16_t digitos[20];
    int n = 0;
    // Negating in unsigned arithmetic is defined even for the lowest 64-bit value, whose magnitude
    // has no signed counterpart. Its 19 digits fit the array of 20.
    std::uint64_t magnitude = Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
    // The body runs at least once, so zero yields the digit "0".
    do {
        digitos[n++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    TCampo campo(FDelimitador);
    char16_t* p = campo.Escrita();
    if (Value < 0)
        *p++ = u'-';
    while (n > 0)
        *p++ = digitos[--n];
    campo.Escritos(p - campo.Escrita());
    if ((Size <= 0 || campo.Texto().size() == Size) && CampoPronto(campo.Texto()))
        return campo;
    return CampoTexto(campo.Texto().toString(), Size, false, Caracter);
}

TCampo TTXTClass::CampoData(platform::TDateTime Value, const QString& Mascara, bool Nulo) const {
    if (Nulo && Value == 0)
        return CampoVazio();
    // Only the day is formatted; a time of day in the value is dropped.
    const platform::TDateTime dia = platform::DateOf(Value);
    // the day, month and four-digit year of the file's dates, written directly
    if (dia != 0 && Mascara.compare(QLatin1String("ddmmyyyy"), Qt::CaseInsensitive) == 0) {
        const QDate d = platform::QDateFromDateTime(dia);
        // The direct form needs a year of exactly four digits, as it is written in two halves:
        // 2024 becomes 20 and 24. Other years go to FormatDateTime.
        if (d.year() >= 1000 && d.year() <= 9999) {
            TCampo campo(FDelimitador);
            char16_t* texto = campo.Escrita();
            const auto doisDigitos = [&](int pos, int v) {
                texto[pos] = static_cast<char16_t>(u'0' + v / 10);
                texto[pos + 1] = static_cast<char16_t>(u'0' + v % 10);
            };
            doisDigitos(0, d.day());
            doisDigitos(2, d.month());
            doisDigitos(4, d.year() / 100);
            doisDigitos(6, d.year() % 100);
            campo.Escritos(8);
            return campo;
        }
    }
    return TCampo(FDelimitador, platform::FormatDateTime(Mascara, dia));
}

// Keeps the decimal comma and has no Size; FCurMascara is not consulted either, so 1234.5 with two
// decimals is "1234,50".
TCampo TTXTClass::CampoFixo(double Value, int Decimal, bool Nulo) const {
    if (Nulo && Value == 0)
        return CampoVazio();
    return TCampo(FDelimitador, FormatDecimalPlain(static_cast<long double>(Value), Decimal));
}

TCampo TTXTClass::CampoFixo(platform::Currency Value, int Decimal, bool Nulo) const {
    if (Nulo && Value.isZero())
        return CampoVazio();
    TCampo campo(FDelimitador);
    // A negative result means an amount of 10^17 ten-thousandths or more, or too many decimals for
    // the short buffer. FormatTenThousandthsPlain covers both cases.
    const qsizetype escritos = WriteTenThousandthsPlain(Value.raw(), Decimal, campo.Escrita(), TCampo::kCurto);
    if (escritos < 0)
        return TCampo(FDelimitador, FormatTenThousandthsPlain(Value.raw(), Decimal));
    campo.Escritos(escritos);
    return campo;
}

// An unassigned variant gives an empty field while a zero is written out, "0,00" with two
// decimals. Text is accepted if variantToReal can convert it, unlike in CampoVL.
TCampo TTXTClass::CampoVD(const QVariant& Value, int Decimal) const {
    if (isUnassigned(Value))
        return CampoVazio();
    if (Value.metaType() == QMetaType::fromType<platform::Currency>())
        return CampoFixo(Value.value<platform::Currency>(), Decimal, false);
    return TCampo(FDelimitador, FormatDecimalPlain(variantToReal(Value), Decimal));
}

// Text raises ETXTClassErro here even when it holds a number. Nulo is passed on as false, so only
// an unassigned value leaves the field empty and a zero is written.
TCampo TTXTClass::CampoVL(const QVariant& Value, int Size, int Decimal, QChar Caracter, const QString& Mascara) const {
    if (isUnassigned(Value))
        return CampoVazio();
    if (!isNumericVariant(Value))
        throw ETXTClassErro(QStringLiteral("Parâmetro \"Value\" não possui um valor numérico."));
    if (Value.metaType() == QMetaType::fromType<platform::Currency>())
        return CampoMoeda(Value.value<platform::Currency>(), Size, Decimal, false, Caracter, Mascara);
    return CampoReal(variantToReal(Value), Size, Decimal, false, Caracter, Mascara);
}

QString TTXTClass::LFill(const QString& Value, int Size, bool Nulo, QChar Caracter) const {
    return CampoTexto(Value, Size, Nulo, Caracter);
}

QString TTXTClass::LFill(long double Value, int Size, int Decimal, bool Nulo, QChar Caracter,
                         const QString& Mascara) const {
    return CampoReal(Value, Size, Decimal, Nulo, Caracter, Mascara);
}

QString TTXTClass::LFill(platform::Currency Value, int Size, int Decimal, bool Nulo, QChar Caracter,
                         const QString& Mascara) const {
    return CampoMoeda(Value, Size, Decimal, Nulo, Caracter, Mascara);
}

QString TTXTClass::LFillInt(std::int64_t Value, int Size, bool Nulo, QChar Caracter) const {
    return CampoInt(Value, Size, Nulo, Caracter);
}

QString TTXTClass::LFill(platform::TDateTime Value, const QString& Mascara, bool Nulo) const {
    return CampoData(Value, Mascara, Nulo);
}

QString TTXTClass::LFill(const QDate& Value, const QString& Mascara, bool Nulo) const {
    return LFill(platform::DateTimeFromQDate(Value), Mascara, Nulo);
}

QString TTXTClass::DFill(double Value, int Decimal, bool Nulo) const {
    return CampoFixo(Value, Decimal, Nulo);
}

QString TTXTClass::DFill(platform::Currency Value, int Decimal, bool Nulo) const {
    return CampoFixo(Value, Decimal, Nulo);
}

QString TTXTClass::VDFill(const QVariant& Value, int Decimal) const {
    return CampoVD(Value, Decimal);
}

// No value gives the bare delimiter, that is, an empty field. Nulo is false so that a stored zero
// stays distinct from a missing value.
QString TTXTClass::VDFill(const std::optional<double>& Value, int Decimal) const {
    return Value ? DFill(*Value, Decimal, false) : FDelimitador;
}

QString TTXTClass::VDFill(const std::optional<platform::Currency>& Value, int Decimal) const {
    return Value ? DFill(*Value, Decimal, false) : FDelimitador;
}

QString TTXTClass::VLFill(const QVariant& Value, int Size, int Decimal, QChar Caracter, const QString& Mascara) const {
    return CampoVL(Value, Size, Decimal, Caracter, Mascara);
}

QString TTXTClass::VLFill(const std::optional<double>& Value, int Size, int Decimal, QChar Caracter,
                          const QString& Mascara) const {
    return Value ? LFill(static_cast<long double>(*Value), Size, Decimal, false, Caracter, Mascara) : FDelimitador;
}

QString TTXTClass::VLFill(const std::optional<platform::Currency>& Value, int Size, int Decimal, QChar Caracter,
                          const QString& Mascara) const {
    return Value ? LFill(*Value, Size, Decimal, false, Caracter, Mascara) : FDelimitador;
}

// Fills and cuts on the right, so "AB" with Size 4 gets two fill characters after it.
QString TTXTClass::RFill(const QString& Value, int Size, QChar Caracter) const {
    const QString texto = SemCaracteresDeControle(Value);
    QString v = FTrimString ? platform::Trim(texto) : texto;
    if (Size > 0) {
        if (v.size() > Size)
            v.truncate(Size);
        else if (v.size() < Size)
            v.append(QString(Size - v.size(), Caracter));
    }
    if (Caracter == QLatin1Char('?'))
        v.replace(QLatin1Char(' '), QLatin1Char('?'));
    return FDelimitador + v;
}

// Returns the line's index in FConteudo, or -1 when nothing is left after cleaning, in which case
// no line is stored.
int TTXTClass::Add(QString Line, bool AddDelimiter) {
    QString s = LinhaPronta(std::move(Line), AddDelimiter);
    if (s.isEmpty())
        return -1;
    return AddPronta(std::move(s));
}

// Control characters are replaced before the trim, so a line end at the close of the text becomes
// a blank that the trim removes when FTrimString is on. The emptiness test comes before the
// closing delimiter is added; otherwise an empty line would turn into a lone delimiter and be
// stored.
QString TTXTClass::LinhaPronta(QString Line, bool AddDelimiter) const {
    // also the text a hook gives for a whole line
    QString s = std::move(Line);
    if (std::any_of(s.cbegin(), s.cend(), Controle))
        s = SemCaracteresDeControle(s);
    if (FTrimString && !s.isEmpty() && (s.front().unicode() <= 32 || s.back().unicode() <= 32))
        s = platform::Trim(s);
    if (s.isEmpty())
        return s;
    if (AddDelimiter)
        s += FDelimitador;
    return s;
}

void TTXTClass::LinhaEmBytes(QStringView Line, QByteArray& Bytes) {
    const qsizetype antes = Bytes.size();
    // Windows-1252 uses one byte per character, so the line's size plus two for CR LF is room
    // enough. The final length comes from the end pointer that the encoder returns.
    Bytes.resize(antes + Line.size() + 2);
    char* fim = platform::toWin1252(Line, Bytes.data() + antes);
    *fim++ = '\r';
    *fim++ = '\n';
    Bytes.truncate(fim - Bytes.constData());
}

// Must be called before the new line goes into FConteudo, since it compares the counts as they
// stand. It also changes state: bytes marked -1 start again from nothing once the list is empty.
// After loading ten lines the counts are -1 and 10, so the bytes stay unused until the list is
// emptied.
bool TTXTClass::BytesAcompanham() {
    if (FLinhasEmBytes < 0 && FConteudo.isEmpty()) {
        FBytes.resize(0);
        FLinhasEmBytes = 0;
    }
    return FLinhasEmBytes == FConteudo.size();
}

// Bytes must be exactly what LinhaEmBytes makes of Line, CR LF included, because they reach the
// file unchecked. When the bytes are out of step they are ignored and WriteBuffer encodes the text
// instead. Unlike Add, nothing is cleaned or tested for emptiness here.
int TTXTClass::AddPronta(QString Line, QByteArrayView Bytes) {
    if (BytesAcompanham()) {
        FBytes.append(Bytes);
        ++FLinhasEmBytes;
    }
    return Acrescenta(std::move(Line));
}

int TTXTClass::AddPronta(QString Line) {
    if (BytesAcompanham()) {
        LinhaEmBytes(Line, FBytes);
        ++FLinhasEmBytes;
    }
    return Acrescenta(std::move(Line));
}

int TTXTClass::Acrescenta(QString Line) {
    FConteudo.append(std::move(Line));
    // Taken before WriteBuffer, which may empty the list. With FLinhasBuffer at 100, the hundredth
    // line returns 99 and the next one 0, so an index is a position in the current buffer and not
    // in the file.
    const int index = static_cast<int>(FConteudo.size()) - 1;
    if (FLinhasBuffer > 0 && FConteudo.size() >= FLinhasBuffer)
        WriteBuffer();
    return index;
}

// Appends the lines held in memory to the file, creating it if needed. Every failure raises before
// the lines are cleared, so they remain in FConteudo.
void TTXTClass::WriteBuffer() {
    if (FNomeArquivo.isEmpty())
        throw ETXTClassErro(QStringLiteral("\"NomeArquivo\" não especificado"));

    // The bytes made as the lines were added, or every line's made now.
    QByteArray refeitos;
    // The counts differ after LoadFromFile, for one; the bytes are then remade from the text of
    // every line.
    if (FLinhasEmBytes != FConteudo.size()) {
        qsizetype tamanho = 0;
        for (const QString& line : std::as_const(FConteudo))
            tamanho += line.size() + 2;
        refeitos.reserve(tamanho);
        for (const QString& line : std::as_const(FConteudo))
            LinhaEmBytes(line, refeitos);
    }
    const QByteArray& bytes = FLinhasEmBytes == FConteudo.size() ? FBytes : refeitos;

    const QFileInfo info(FNomeArquivo);
    // Tested apart so that a missing folder gets its own message instead of the one about
    // permission or use.
    if (!info.absoluteDir().exists())
        throw platform::EFileError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": a pasta \"%2\" não existe.")
                .arg(FNomeArquivo, QDir::toNativeSeparators(info.absolutePath())));
    QFile file(FNomeArquivo);
    const bool existed = file.exists();
    const QIODevice::OpenMode mode = existed ? (QIODevice::ReadWrite | QIODevice::Append) : QIODevice::WriteOnly;
    if (!file.open(mode))
        throw platform::EFileError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\" para gravação (sem permissão ou em uso).")
                .arg(FNomeArquivo));
    // QFile buffers what it is given, so a full disk may show only at the flush; both results are
    // checked before the lines are dropped.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw platform::EFileError(
            QStringLiteral("Falha ao gravar as linhas no arquivo \"%1\" (disco cheio ou sem permissão).")
                .arg(FNomeArquivo));
    file.close();

    // The list, the bytes and the count are reset together to stay in step. Without a buffer limit
    // the lines remain in memory after the write.
    if (FLinhasBuffer > 0) {
        FConteudo.clear();
        FBytes.resize(0);
        FLinhasEmBytes = 0;
    }
}

void TTXTClass::LoadFromFile() {
    if (FNomeArquivo.isEmpty())
        throw ETXTClassErro(QStringLiteral("\"Nome do Arquivo\" não especificado"));
    QFile file(FNomeArquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EFileError(
            QStringLiteral("Não foi possível abrir o arquivo \"%1\" para leitura.").arg(FNomeArquivo));
    const QString text = platform::fromWin1252(file.readAll());
    QStringList lines = text.split(QLatin1Char('\n'));
    // Splitting at the line feed and then dropping a carriage return accepts both CR LF and plain
    // LF files.
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // The final line end leaves an empty piece: "A\r\nB\r\n" splits into three and must give two
    // lines. Just one piece is removed, so a real blank line before it survives, and an empty file
    // gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    FConteudo = lines;
    // Without this, a loaded file with as many lines as FBytes covered before would pass the count
    // test, and WriteBuffer would write the old bytes.
    FLinhasEmBytes = -1;
}

// The file on disk is deleted too: WriteBuffer appends to an existing file, so new lines would
// otherwise follow the old content.
void TTXTClass::Reset() {
    FConteudo.clear();
    FLinhasEmBytes = -1;
    if (!FNomeArquivo.isEmpty() && QFile::exists(FNomeArquivo))
        QFile::remove(FNomeArquivo);
}

// A failed condition only calls the handler. Without a handler it passes silently, and the caller
// goes on unless the handler throws.
void TTXTClass::Check(bool Condicao, const QString& Msg) const {
    if (!Condicao && FOnError)
        FOnError(Msg);
}

// Records are created last, after the old ones are released and the lines cleared, so the new set
// starts from empty content.
void TSPED::LimpaRegistros() {
    LiberaRegistros();
    Conteudo().clear();
    CriaRegistros();
}

} // namespace sped
