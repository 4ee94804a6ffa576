/*
 * Builds the Portuguese texts that imports, generations and the clear command put in their logs
 * and end boxes, and writes some of them in a set order. The text builders keep no state: the
 * figures come in from the caller, mostly in a TContagemImportacao. The functions that take a log
 * stamp each line through LinhaLog. TemErro judges a run by the number of lines in the log, so a
 * line that is no error must be passed to it as a notice or it counts as one.
 */
#include "logimportacao.h"

#include <QDateTime>
#include <QStringList>

namespace importacao {

// The separator is joined as given, with no blank added: "- " yields "16/12/2026 10:45:32- " and
// then the text.
QString LinhaLog(const QString& separador, const QString& texto) {
    // A fixed pattern of digits: neither the machine's locale nor Qt's
    // default locale changes it.
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + separador + texto;
}

void Registra(TLogImportacao& log, const QString& separador, const QString& texto) {
    log.AdicionaLinha(LinhaLog(separador, texto));
}

bool TemErro(TLogImportacao& log) {
    // A single line, such as the start line, is no error. The line appended below counts too, so
    // calling this again on the same log adds the closing line once more.
    if (log.LinhasLog() < 2)
        return false;
    Registra(log, QStringLiteral("-"), QStringLiteral("Processo concluido com erros"));
    log.MostraAbaMensagens();
    return true;
}

bool TemErro(TLogImportacao& log, int avisos) {
    // Five lines of which 4 are notices leave 1, no error; with 3 notices they leave 2, and the
    // plain check, which counts all five, then also finds an error.
    if (log.LinhasLog() - avisos >= 2)
        return TemErro(log);
    if (avisos > 0)
        log.MostraAbaMensagens();
    return false;
}

void RegistraArquivoIgnorado(TLogImportacao& log, const QString& separador, const QString& nome,
                             const QString& motivo) {
    Registra(log, separador, QStringLiteral("Erro na leitura do arquivo ") + nome + QStringLiteral(": ") + motivo);
}

QString MensagemFinal(const QString& fim, int ignorados) {
    if (ignorados <= 0)
        return fim;
    if (ignorados == 1)
        return fim + QStringLiteral("\n1 arquivo não foi importado: veja os erros na aba Mensagens.");
    return fim + QStringLiteral("\n%1 arquivos não foram importados: veja os erros na aba Mensagens.").arg(ignorados);
}

namespace {

// Zero takes the plural, as in "0 documentos gravados". The words come as UTF-8 bytes because some
// carry accents.
QString quantos(int n, const char* um, const char* varios) {
    return n == 1 ? QStringLiteral("1 ") + QString::fromUtf8(um)
                  : QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(varios);
}

} // namespace

QString FimComContagem(const QString& fim, const TContagemImportacao& c) {
    QString texto = fim + QStringLiteral(": ") + quantos(c.Gravados, "documento gravado", "documentos gravados") +
                    QStringLiteral(", ") + quantos(c.Repetidos, "já gravado", "já gravados") + QStringLiteral(", ");
    if (c.Cancelados > 0)
        texto += quantos(c.Cancelados, "cancelamento aplicado", "cancelamentos aplicados") + QStringLiteral(", ");
    return texto + quantos(c.Ignorados, "arquivo não importado", "arquivos não importados");
}

// Each NF-e of a file of several is already in the outcome figures, so the sum takes those NF-e
// out and puts their files in. With 52 stored and 1 file ignored, where one file held 50 NF-e, it
// gives 53 - 50 + 1 = 4 files. Cancelados, EventosNaoAplicados, NFeNaoLidas and the voided numbers
// stay out, being no files; adding a figure that does count files means adding it here too.
QString FimComArquivos(const QString& fim, const TContagemImportacao& c) {
    // Every file of the folder, also those passed over unread; a walk that
    // stopped counted part of them. A file of several NF-e is counted once
    // per NF-e.
    const int contados = c.Gravados + c.Repetidos + c.ArquivosEventos + c.ArquivosInutilizacao + c.RecebidasDeixadas +
                         c.NFeNaoImportadas + c.Ignorados - c.NFeDosLotes + c.Lotes;
    // An unknown folder size (-1) is never above the count, so it falls to the plain form without
    // "de".
    QString arquivosDaPasta = c.NaPasta > contados
                                  ? QStringLiteral("%1 de %2 arquivos da pasta lidos").arg(contados).arg(c.NaPasta)
                                  : quantos(contados, "arquivo na pasta", "arquivos na pasta");
    if (c.Lotes > 0) {
        // The NF-e not reached are added only to the total: 52 counted and 2 unread read "52 de
        // 54".
        const QString nfe = c.NFeNaoLidas > 0
                                ? QStringLiteral("%1 de %2").arg(c.NFeDosLotes).arg(c.NFeDosLotes + c.NFeNaoLidas)
                                : QString::number(c.NFeDosLotes);
        // When every counted file holds several NF-e, the number of such files would repeat the
        // figure just before it, so only the NF-e are given.
        arquivosDaPasta += c.Lotes == contados ? QStringLiteral(" (%1 NF-e)").arg(nfe)
                                               : QStringLiteral(" (%1 com %2 NF-e)").arg(c.Lotes).arg(nfe);
    }
    // Stored, already stored and not imported are shown even at zero; the figures between them
    // appear only when above zero.
    QStringList arquivos{quantos(c.Gravados, "documento gravado", "documentos gravados"),
                         quantos(c.Repetidos, "já gravado", "já gravados")};
    if (c.ArquivosEventos > 0)
        arquivos << quantos(c.ArquivosEventos, "arquivo de eventos aplicado", "arquivos de eventos aplicados");
    if (c.ArquivosInutilizacao > 0)
        arquivos << quantos(c.ArquivosInutilizacao, "arquivo de inutilização gravado",
                            "arquivos de inutilização gravados");
    if (c.RecebidasDeixadas > 0)
        arquivos << quantos(c.RecebidasDeixadas, "NF-e recebida cancelada ou denegada",
                            "NF-e recebidas canceladas ou denegadas");
    if (c.NFeNaoImportadas > 0)
        arquivos << quantos(c.NFeNaoImportadas, "NF-e não importada", "NF-e não importadas");
    arquivos << quantos(c.Ignorados, "arquivo não importado", "arquivos não importados");
    // Kept apart from the file figures because one file may bring several events; mixed in, the
    // list would no longer add up to the files.
    QStringList eventos;
    if (c.Cancelados > 0)
        eventos << quantos(c.Cancelados, "cancelamento aplicado", "cancelamentos aplicados");
    if (c.EventosNaoAplicados > 0)
        eventos << quantos(c.EventosNaoAplicados, "evento não aplicado", "eventos não aplicados");
    QString texto =
        fim + QStringLiteral(": ") + arquivosDaPasta + QStringLiteral(": ") + arquivos.join(QStringLiteral(", "));
    if (!eventos.isEmpty())
        texto += QStringLiteral("; eventos: ") + eventos.join(QStringLiteral(", "));
    // These count numbers, not files: one answer file may void a range of them.
    QStringList inutilizados;
    if (c.InutilizadosGravados > 0)
        inutilizados << quantos(c.InutilizadosGravados, "gravado", "gravados") +
                            QStringLiteral(" (entram só nos arquivos de períodos anteriores a 2023)");
    if (c.InutilizadosRepetidos > 0)
        inutilizados << quantos(c.InutilizadosRepetidos, "já gravado", "já gravados");
    if (c.InutilizadosDeixados > 0)
        inutilizados << quantos(c.InutilizadosDeixados, "deixado (já gravado como documento)",
                                "deixados (já gravados como documento)");
    if (!inutilizados.isEmpty())
        texto += QStringLiteral("; números inutilizados: ") + inutilizados.join(QStringLiteral(", "));
    return texto;
}

QString NomeDoProcesso(const QString& linhaInicial) {
    // The prefix ends before the blank, which trimmed() then removes. A line without the prefix
    // comes back whole, only trimmed.
    const QString inicio = QStringLiteral("Processo iniciado...");
    return (linhaInicial.startsWith(inicio) ? linhaInicial.mid(inicio.size()) : linhaInicial).trimmed();
}

QString LinhaEncerrada(const QString& processo) {
    return QStringLiteral("Processo encerrado com erros... ") + processo;
}

QString LinhaIniciada(const QString& processo) {
    return QStringLiteral("Processo iniciado... ") + processo;
}

void RegistraComandoRecusado(platform::TAcompanhamento& acompanhamento, const QString& processo,
                             const QString& motivo) {
    // The lines go straight to `acompanhamento`, since Registra takes a TLogImportacao; each gets
    // its own time stamp.
    for (const QString& texto : {LinhaIniciada(processo), motivo, LinhaEncerrada(processo)})
        acompanhamento.AdicionaLinha(LinhaLog(QStringLiteral("- "), texto));
    acompanhamento.MostraAbaMensagens();
}

void RegistraRecusa(TLogImportacao& log, const QString& separador, const QString& motivo, const QString& fim) {
    // The gauge goes first, then the reason; the end line comes last so that it closes the run in
    // the log.
    log.EscondeProgresso();
    Registra(log, separador, motivo);
    log.MostraAbaMensagens();
    Registra(log, separador, fim);
}

QString RegistraFim(TLogImportacao& log, const QString& separador, const QString& texto, int ignorados,
                    const QString& complemento) {
    // The log gets `texto` alone; the remark on files passed over and `complemento` go only into
    // the returned box text.
    Registra(log, separador, texto);
    return MensagemFinal(texto, ignorados) + complemento;
}

QString MotivoConexaoPerdidaImportacao(const QString& arquivo, int gravados) {
    // Worded without a capital or full stop because it is set inside both sentences below. Those
    // fill %1 and %2 in a single arg call, so a "%2" in a file's name stays as it is.
    const QString antes = gravados == 0 ? QStringLiteral("nenhum documento tinha sido gravado")
                          : gravados == 1
                              ? QStringLiteral("1 documento tinha sido gravado e foi mantido")
                              : QStringLiteral("%1 documentos tinham sido gravados e foram mantidos").arg(gravados);
    if (arquivo.isEmpty())
        return QStringLiteral("A conexão com o servidor do banco de dados foi perdida antes do primeiro arquivo, e a "
                              "importação parou: ") +
               antes + QStringLiteral(". Importe a pasta de novo quando a conexão voltar.");
    // The server may have stored the file's document before the answer was
    // lost: only the next import of the folder can tell.
    return QStringLiteral("A conexão com o servidor do banco de dados foi perdida ao importar o arquivo %1, e a "
                          "importação parou ali. Antes dele, %2; o próprio %1 pode ter sido gravado ou não. Importe a "
                          "pasta de novo quando a conexão voltar: ela grava o que faltou, e os já gravados não se "
                          "repetem.")
        .arg(arquivo, antes);
}

QString LinhaBytesWin1252(const QString& arquivo, qsizetype bytes, qsizetype linha, const QString& declarada) {
    // The comparison is exact: only "UTF-8" in capitals takes the second wording, and any other
    // name is quoted as declared.
    const QString declara = declarada.isEmpty() ? QStringLiteral("não declara a sua codificação")
                            : declarada == QLatin1String("UTF-8")
                                ? QStringLiteral("declara UTF-8")
                                : QStringLiteral("declara a codificação ") + declarada;
    // With one byte the count is written out, so %1 is the line; with more, %1 is the count and %2
    // the line of the first. The local name hides the function quantos in this body.
    const QString quantos =
        bytes == 1
            ? QStringLiteral("1 byte que não é UTF-8 (na linha %1) foi lido").arg(linha)
            : QStringLiteral("%1 bytes que não são UTF-8 (o primeiro na linha %2) foram lidos").arg(bytes).arg(linha);
    // One arg call fills all three places in a single pass, so percent signs in the file's name
    // are not taken for places.
    return QStringLiteral("Arquivo %1: %2 como Windows-1252; o arquivo %3").arg(arquivo, quantos, declara);
}

} // namespace importacao
