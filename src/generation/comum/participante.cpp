/*
 * Fills the participant table from the emitter or recipient of an NF-e. GravaParticipante picks
 * the party's data, has CodigoParticipante derive the code, and uses that code both as the row's
 * key and as the value handed back to the caller. Because the code decides which row is written, a
 * change in how it is derived changes which documents share a participant.
 */
#include "participante.h"

#include "nfe/nfe_model.h"
#include "platform/funcoes.h"

#include <QSet>

namespace geracao {

using platform::TWorkTable;

QList<TWorkTable::TColuna> ColunasParticipante() {
    using Tipo = TWorkTable::TTipoColuna;
    const auto texto = [](const char* nome, int largura) {
        return TWorkTable::TColuna{QString::fromLatin1(nome), Tipo::Texto, largura};
    };
    return {texto("CHAVE", 200),
            texto("COD_PART", 100),
            texto("NOME", 500),
            texto("COD_PAIS", 50),
            texto("CNPJ_CPF", 100),
            texto("IE", 100),
            {QStringLiteral("COD_MUN"), Tipo::Inteiro, 0},
            texto("ENDERECO", 600),
            texto("NUM", 100),
            texto("BAIRRO", 600)};
}

// A given document wins, trimmed. Without one, {" ", "AB12"} gives "EXAB12", as blank entries are
// passed over; with no usable entry the name "Foo & Bar Ltd" gives "EXFOO&BARLTD". The cut at 60
// counts the "EX", which leaves 58 characters for the rest.
QString CodigoParticipante(const QString& cnpjCpf, const QStringList& estrangeiro, const QString& nome) {
    const QString documento = cnpjCpf.trimmed();
    if (!documento.isEmpty())
        return documento;
    QString id;
    for (const QString& e : estrangeiro) {
        id = e.trimmed();
        if (!id.isEmpty())
            break;
    }
    if (id.isEmpty()) {
        // The name as one word: no blanks, line breaks or field separators.
        for (const QChar c : nome)
            if (c != QLatin1Char('|') && !c.isSpace() && c.category() != QChar::Other_Control)
                id += c;
        id = id.toUpper();
    }
    return (QStringLiteral("EX") + id).left(60);
}

QString GravaParticipante(TWorkTable& cds_0150, const nfe::TNFe& NFe, bool destinatario) {
    const QString cnpj = destinatario ? NFe.Dest.CNPJCPF : NFe.Emit.CNPJCPF;
    const QString nome = destinatario ? NFe.Dest.xNome : NFe.Emit.xNome;
    const QString ie = destinatario ? NFe.Dest.IE : NFe.Emit.IE;
    // Both arms are cast to the same reference type, so `end` refers to the address inside NFe and
    // no copy is made.
    const nfe::TEndereco& end = destinatario ? static_cast<const nfe::TEndereco&>(NFe.Dest.EnderDest)
                                             : static_cast<const nfe::TEndereco&>(NFe.Emit.EnderEmit);
    const QString codigo =
        CodigoParticipante(cnpj, destinatario ? QStringList{NFe.Dest.idEstrangeiro} : QStringList{}, nome);
    const bool exterior = cnpj.trimmed().isEmpty();
    // A negative result means no row has this code yet. CHAVE is set just on the new row; the
    // other columns are rewritten each time, so the latest document's values stand.
    int linha = cds_0150.Locate(codigo);
    if (linha < 0) {
        linha = cds_0150.Append();
        cds_0150.SetValue(linha, QStringLiteral("CHAVE"), codigo);
    }
    cds_0150.SetValue(linha, QStringLiteral("COD_PART"), codigo);
    cds_0150.SetValue(linha, QStringLiteral("CNPJ_CPF"), exterior ? QString() : codigo);
    cds_0150.SetValue(linha, QStringLiteral("NOME"), nome);
    cds_0150.SetValue(linha, QStringLiteral("COD_PAIS"),
                      exterior && end.cPais == 1058 ? QString() : QString::number(end.cPais));
    cds_0150.SetValue(linha, QStringLiteral("COD_MUN"), end.cMun);
    cds_0150.SetValue(linha, QStringLiteral("IE"), exterior ? QString() : ie);
    cds_0150.SetValue(linha, QStringLiteral("ENDERECO"), end.xLgr);
    cds_0150.SetValue(linha, QStringLiteral("NUM"), platform::CopyReverse(end.nro, 1, 7));
    cds_0150.SetValue(linha, QStringLiteral("BAIRRO"), end.xBairro);
    return codigo;
}

bool MunicipioBrasileiro(int codigo) {
    static const QSet<int> estados{11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27,
                                   28, 29, 31, 32, 33, 35, 41, 42, 43, 50, 51, 52, 53};
    // The range check guarantees seven digits, so dividing by 100000 leaves the first two: 3550308
    // gives 35, which is in the set, while 9999999 gives 99 and is refused.
    return codigo >= 1000000 && codigo <= 9999999 && estados.contains(codigo / 100000);
}

} // namespace geracao
