#pragma once

// What both SPED file components do alike around their blocks: the file
// settings spread to every block object, the start of a file (the period and
// name checks, the start checks, the blocks prepared), the file written
// under a temporary name that replaces the final file in one step once it
// is complete, flushing a written block, the 9900 entries, and the reset
// after every save, failed or not.

#include "bloco9.h"
#include "txtclass.h"

#include "platform/datetime.h"

#include <QList>
#include <QString>
#include <functional>

namespace sped {

class TComponenteSPED {
public:
    // What differs between the two files' starts.
    struct TOpcoes {
        // The start checks include "the end date is not after today".
        bool ChecaDataAtual = false;
        // The internal engine gets the OnError hook (the start checks reach it).
        bool MotorComGancho = false;
    };

    virtual ~TComponenteSPED();
    TComponenteSPED(const TComponenteSPED&) = delete;
    TComponenteSPED& operator=(const TComponenteSPED&) = delete;

    // --- settings ---
    const QString& Path() const { return FPath; }
    // Trimmed; a "/" is appended when missing; an empty value stays empty.
    virtual void SetPath(const QString& AValue);
    const QString& Arquivo() const { return FArquivo; }
    // When the value differs: its name part is Arquivo, a folder part goes to SetPath.
    void SetArquivo(const QString& AValue);
    int LinhasBuffer() const { return FTXT.LinhasBuffer(); }
    void SetLinhasBuffer(int AValue) { FTXT.SetLinhasBuffer(AValue); }
    const QString& Delimitador() const { return FDelimitador; }
    void SetDelimitador(const QString& AValue);
    bool ReplaceDelimitador() const { return FReplaceDelimitador; }
    void SetReplaceDelimitador(bool AValue);
    bool TrimString() const { return FTrimString; }
    void SetTrimString(bool AValue);
    const QString& CurMascara() const { return FCurMascara; }
    void SetCurMascara(const QString& AValue);
    const TErrorEvent& OnError() const { return FOnError; }
    void SetOnError(TErrorEvent AValue);
    platform::TDateTime DT_INI() const { return FDT_INI; }
    virtual void SetDT_INI(platform::TDateTime AValue);
    platform::TDateTime DT_FIN() const { return FDT_FIN; }
    virtual void SetDT_FIN(platform::TDateTime AValue);

    // The internal engine's line buffer.
    const QStringList& Conteudo() const { return FTXT.Conteudo(); }

    bool Iniciado() const { return FInicializado; }
    // The name the file has while it is being written.
    QString ArquivoTemporario() const;

    // Empties every register tree.
    virtual void LimpaRegistros() = 0;

protected:
    explicit TComponenteSPED(TOpcoes AOpcoes);

    // The blocks in file order, and block 9's entry list and file total.
    virtual QList<TBlocoSPED*> Blocos() const = 0;
    virtual TRegistro9900List& Lista9900() const = 0;
    virtual TRegistro9999& Total9999() const = 0;
    // Raises the component's own exception with the message.
    [[noreturn]] virtual void Falha(const QString& AMensagem) const = 0;

    // Stores the folder as given.
    void GuardaPath(const QString& AValue) { FPath = AValue; }

    // The common start of a file; nothing when already started. The period
    // and the name are checked (raising through Falha with their texts), the
    // blocks get the temporary name, the buffer size, not written and an
    // empty buffer, the start checks go to the internal engine's Check, the
    // line counts and block 9's list are zeroed, and the file is started.
    void IniciaArquivo();
    // Runs AEscreve; then, failed or not, LimpaRegistros, the internal
    // buffer emptied and the file not started. A failure drops the temporary
    // file, leaves an old file of the final name as it was, and goes on to
    // the caller.
    void GravaArquivo(const std::function<void()>& AEscreve);
    // The trees emptied and the file not started; AFalhou drops the temporary file.
    void Encerra(bool AFalhou);
    // Flushes a block's remaining lines to the file and marks it written (or not).
    static void FechaEscrita(TBlocoSPED* ABloco, bool AGravado = true);
    // One 9900 entry.
    void Entrada(const QString& AReg, int AQtd);
    // The opener's entry, then the block's entries below it.
    void EntradasAbertura(const TBlocoSPED& ABloco, const QString& AReg);
    // The entries of block 9 itself, just before its 9900 lines: "9900" with
    // the number of 9900 lines, "9990" and "9999".
    void EntradasControle();
    // 9999's QTD_LIN: the blocks' line counts added with overflow checking.
    void TotalizaLinhas();
    // The complete temporary file replaces the final one in one step.
    void ConcluiArquivo();

    TTXTClass& Motor() { return FTXT; }

private:
    void DescartaParcial();
    void ChecagensIniciais();
    template <typename F> void ParaCadaBloco(F AFuncao) const {
        for (TBlocoSPED* b : Blocos())
            AFuncao(b);
    }

    TOpcoes FOpcoes;
    TTXTClass FTXT; // internal engine: the final file name and the buffer size
    QString FArquivo;
    QString FPath;
    QString FDelimitador;
    bool FReplaceDelimitador = false;
    bool FTrimString = false;
    QString FCurMascara;
    TErrorEvent FOnError;
    platform::TDateTime FDT_INI = 0;
    platform::TDateTime FDT_FIN = 0;
    bool FInicializado = false;
};

} // namespace sped
