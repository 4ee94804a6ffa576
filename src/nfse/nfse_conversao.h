#pragma once

// Code conversions of the NFS-e model on the reading road: the municipal
// system and layout version of the municipality table, RPS and NFS-e
// statuses, natures of the operation, the national service list, and the
// long document name. They follow the code-table rule of
// platform/enumerado.h and never raise.

#include "nfse/nfse_tipos.h"
#include "platform/datetime.h"

#include <QString>

namespace nfse {

// "pro" + s among the member names, ignoring letter case; proNenhum when it
// names none.
TnfseProvedor StrToProvedor(const QString& s);

TVersaoNFSe StrToVersaoNFSe(bool& ok, const QString& s);
QString VersaoNFSeToStr(TVersaoNFSe t);

TStatusRPS StrToStatusRPS(bool& ok, const QString& s);
QString StatusRPSToStr(TStatusRPS t);

TStatusNFSe StrToStatusNFSe(bool& ok, const QString& s);

TnfseNaturezaOperacao StrToNaturezaOperacao(bool& ok, const QString& s);
QString NaturezaOperacaoToStr(TnfseNaturezaOperacao t);

// The item of the national service list (group * 100 + item, from the digits
// of the text), empty for a key not in the list.
QString CodItemServToDesc(const QString& s);

// From "TabServicos.txt" in the program folder: the first line holding the
// code, without it and trimmed; empty without the file or the code.
QString ObterDescricaoServico(const QString& cCodigo);

// State (2 digits), emission "YYMM", CNPJ as given, model (2) and number (15).
QString GerarNomeNFSe(int AUF, platform::TDateTime ADataEmissao, const QString& ACNPJ, qint64 ANumero, int AModelo);

} // namespace nfse
