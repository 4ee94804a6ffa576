#pragma once

#include "campo.h"

#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>

namespace sped {

// Errors of the record-line engine itself (missing file name, non-numeric
// optional value, file that cannot be written).
class ETXTClassErro : public platform::Exception {
public:
    using Exception::Exception;
};

// Base of the SPED file components' own errors.
class ESPEDException : public platform::Exception {
public:
    using Exception::Exception;
};

// Receives the message of a failed Check.
using TErrorEvent = std::function<void(const QString&)>;

// Builds the field texts of a SPED record line ("|" + value) and buffers the
// lines, appending them to NomeArquivo in Windows-1252 with CR LF after every
// line, LinhasBuffer lines at a time.
//
// Overloads of LFill:
//   text     LFill(QString, Size, Nulo, Caracter)
//   amount   LFill(long double | double | float | Currency, Size, Decimal, Nulo, Caracter, Mascara)
//   integer  LFill(any integer type, Size, Nulo, Caracter)
//   date     LFill(TDateTime, Mascara, Nulo)  -- the mask is required here, because a
//            TDateTime is a plain double and LFill(double) is the amount; LFillDate(TDateTime)
//            and LFill(QDate) take the default mask "ddmmyyyy".
class TTXTClass {
public:
    TTXTClass();
    virtual ~TTXTClass();
    TTXTClass(const TTXTClass&) = delete;
    TTXTClass& operator=(const TTXTClass&) = delete;

    // --- properties ---
    int LinhasBuffer() const { return FLinhasBuffer; }
    void SetLinhasBuffer(int Value); // a negative value stores 0
    const QString& NomeArquivo() const { return FNomeArquivo; }
    void SetNomeArquivo(const QString& Value) { FNomeArquivo = Value; }
    const TErrorEvent& OnError() const { return FOnError; }
    void SetOnError(TErrorEvent Value) { FOnError = std::move(Value); }
    const QString& Delimitador() const { return FDelimitador; }
    void SetDelimitador(const QString& Value) { FDelimitador = Value; }
    bool TrimString() const { return FTrimString; }
    void SetTrimString(bool Value) { FTrimString = Value; }
    const QString& CurMascara() const { return FCurMascara; }
    void SetCurMascara(const QString& Value) { FCurMascara = Value; }
    bool ReplaceDelimitador() const { return FReplaceDelimitador; }
    void SetReplaceDelimitador(bool Value) { FReplaceDelimitador = Value; }
    // The line buffer (the list itself may be emptied by the owner).
    QStringList& Conteudo() {
        FLinhasEmBytes = -1; // the list may change: its bytes are made again when written
        return FConteudo;
    }
    const QStringList& Conteudo() const { return FConteudo; }

    // --- text ---
    QString LFill(const QString& Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const;
    QString LFill(const char* Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const {
        return LFill(QString::fromUtf8(Value), Size, Nulo, Caracter);
    }

    // --- amount ---
    QString LFill(long double Value, int Size = 0, int Decimal = 2, bool Nulo = false, QChar Caracter = u'0',
                  const QString& Mascara = QString()) const;
    QString LFill(platform::Currency Value, int Size = 0, int Decimal = 2, bool Nulo = false, QChar Caracter = u'0',
                  const QString& Mascara = QString()) const;
    template <std::floating_point T>
    QString LFill(T Value, int Size = 0, int Decimal = 2, bool Nulo = false, QChar Caracter = u'0',
                  const QString& Mascara = QString()) const {
        return LFill(static_cast<long double>(Value), Size, Decimal, Nulo, Caracter, Mascara);
    }

    // --- integer ---
    QString LFillInt(std::int64_t Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const;
    template <std::integral T>
    requires(!std::same_as<T, bool>) QString LFill(T Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0')
    const { return LFillInt(static_cast<std::int64_t>(Value), Size, Nulo, Caracter); }

    // --- date ---
    QString LFill(platform::TDateTime Value, const QString& Mascara, bool Nulo = true) const;
    QString LFill(platform::TDateTime Value, const char* Mascara, bool Nulo = true) const {
        return LFill(Value, QString::fromUtf8(Mascara), Nulo);
    }
    QString LFillDate(platform::TDateTime Value, const QString& Mascara = QStringLiteral("ddmmyyyy"),
                      bool Nulo = true) const {
        return LFill(Value, Mascara, Nulo);
    }
    QString LFill(const QDate& Value, const QString& Mascara = QStringLiteral("ddmmyyyy"), bool Nulo = true) const;

    // --- fixed decimals, optional numbers ---
    QString DFill(double Value, int Decimal = 2, bool Nulo = false) const;
    QString DFill(platform::Currency Value, int Decimal = 2, bool Nulo = false) const;
    // A null or invalid QVariant is "unassigned".
    QString VDFill(const QVariant& Value, int Decimal = 2) const;
    QString VDFill(const std::optional<double>& Value, int Decimal = 2) const;
    QString VDFill(const std::optional<platform::Currency>& Value, int Decimal = 2) const;
    QString VLFill(const QVariant& Value, int Size = 0, int Decimal = 2, QChar Caracter = u'0',
                   const QString& Mascara = QString()) const;
    QString VLFill(const std::optional<double>& Value, int Size = 0, int Decimal = 2, QChar Caracter = u'0',
                   const QString& Mascara = QString()) const;
    QString VLFill(const std::optional<platform::Currency>& Value, int Size = 0, int Decimal = 2, QChar Caracter = u'0',
                   const QString& Mascara = QString()) const;

    // The fields of LFill, DFill, VDFill and VLFill as a line's builder
    // joins them (TCampo): the same texts, none of them made a QString.
    TCampo CampoTexto(const QString& Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const;
    TCampo CampoReal(long double Value, int Size = 0, int Decimal = 2, bool Nulo = false, QChar Caracter = u'0',
                     const QString& Mascara = QString()) const;
    TCampo CampoMoeda(platform::Currency Value, int Size = 0, int Decimal = 2, bool Nulo = false, QChar Caracter = u'0',
                      const QString& Mascara = QString()) const;
    TCampo CampoInt(std::int64_t Value, int Size = 0, bool Nulo = false, QChar Caracter = u'0') const;
    TCampo CampoData(platform::TDateTime Value, const QString& Mascara, bool Nulo = true) const;
    TCampo CampoFixo(double Value, int Decimal = 2, bool Nulo = false) const;
    TCampo CampoFixo(platform::Currency Value, int Decimal = 2, bool Nulo = false) const;
    TCampo CampoVD(const QVariant& Value, int Decimal = 2) const;
    TCampo CampoVL(const QVariant& Value, int Size = 0, int Decimal = 2, QChar Caracter = u'0',
                   const QString& Mascara = QString()) const;
    // The delimiter alone: an empty field.
    TCampo CampoVazio() const { return TCampo(FDelimitador); }

    // Fills on the right.
    QString RFill(const QString& Value, int Size = 0, QChar Caracter = u' ') const;

    // --- buffer and file ---
    // Adds a line to the buffer (LinhaPronta, then AddPronta); returns its
    // index, or -1 for a line left empty, which is not added.
    int Add(QString Line, bool AddDelimiter = true);
    // The line as Add keeps it: control characters made blanks, trimmed as
    // the settings say, the delimiter appended; empty when Add would add
    // nothing. Reads only the settings, so any thread may call it.
    QString LinhaPronta(QString Line, bool AddDelimiter = true) const;
    // Appends a line LinhaPronta gave (not empty) and writes the buffer when
    // it holds LinhasBuffer lines; returns the line's index.
    int AddPronta(QString Line);
    // The same with the line's bytes as LinhaEmBytes gave them (CR LF
    // included), made beforehand on any thread.
    int AddPronta(QString Line, QByteArrayView Bytes);
    // Appends the Windows-1252 bytes of a line, then CR LF, as the file holds it.
    static void LinhaEmBytes(QStringView Line, QByteArray& Bytes);
    void WriteBuffer();
    void SaveToFile() { WriteBuffer(); }
    void LoadFromFile();
    void Reset();

    // --- checks ---
    // A false condition gives Msg to OnError (a block may keep it for later).
    virtual void Check(bool Condicao, const QString& Msg) const;
    // The message is built from the format with QString::arg ("%1", "%2" ...)
    // whatever the condition, and given to the Check above.
    template <typename... Args>
    requires(sizeof...(Args) > 0) void Check(bool Condicao, const QString& Format, const Args&... Arguments) const {
        QString msg = Format;
        ((msg = msg.arg(Arguments)), ...);
        Check(Condicao, msg);
    }

private:
    bool CampoPronto(QStringView Value) const;
    // An amount's field under a mask other than "#".
    TCampo CampoMascara(std::int64_t TenThousandths, const QString& Mascara) const;

    int FLinhasBuffer = 0;
    QString FNomeArquivo;
    TErrorEvent FOnError;
    QString FDelimitador;
    bool FTrimString = false;
    QString FCurMascara;
    bool FReplaceDelimitador = false;
    QStringList FConteudo;
    // The bytes of the first FLinhasEmBytes lines of FConteudo, as the file
    // gets them; -1 when FConteudo was handed out and may have changed.
    QByteArray FBytes;
    qsizetype FLinhasEmBytes = 0;
    // Makes the bytes follow the lines again once the buffer is empty; whether
    // they follow them.
    bool BytesAcompanham();
    // Appends a line whose bytes are taken care of; writes the buffer when full.
    int Acrescenta(QString Line);
};

// Base of every block object: the engine plus the period and the written flag.
class TSPED : public TTXTClass {
public:
    TSPED() = default;
    ~TSPED() override = default;

    platform::TDateTime DT_INI() const { return FDT_INI; }
    void SetDT_INI(platform::TDateTime Value) { FDT_INI = Value; }
    platform::TDateTime DT_FIN() const { return FDT_FIN; }
    void SetDT_FIN(platform::TDateTime Value) { FDT_FIN = Value; }
    bool Gravado() const { return FGravado; }
    void SetGravado(bool Value) { FGravado = Value; }

    virtual void CriaRegistros() {}
    virtual void LiberaRegistros() {}
    // LiberaRegistros, empty Conteudo, CriaRegistros.
    virtual void LimpaRegistros();

private:
    platform::TDateTime FDT_INI = 0;
    platform::TDateTime FDT_FIN = 0;
    bool FGravado = false;
};

} // namespace sped
