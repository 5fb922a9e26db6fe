-- A day's business of the sample company. {today} and {next month} stand for dates.

INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor, CateTip) VALUES
    (7301, 'PANADERÍA LA ESPIGA S.R.L.', '213456780015', 1),
    (7302, 'MUÑOZ & PEÑA S.A.', '214567890018', 1),
    (7303, 'MARÍA JOSÉ RODRÍGUEZ', '3.456.789-4', 2),
    (7304, 'COMÉRCIO GAÚCHO LTDA.', 'BR 12.345.678/0001', 1),
    (7305, 'FLETES DEL LITORAL S.A.', '216789010013', 1);

INSERT INTO DEUDLUGAR (Nro_deudor, Direccion, Ciudad, Depto, CodPais, Pais) VALUES
    (7301, 'AV. 18 DE JULIO 1234', 'MONTEVIDEO', 'MONTEVIDEO', 'UY', 'URUGUAY'),
    (7302, 'SARANDÍ 850', 'SAN JOSÉ DE MAYO', 'SAN JOSÉ', 'UY', 'URUGUAY'),
    (7303, 'ITUZAINGÓ 1420', 'MONTEVIDEO', 'MONTEVIDEO', 'UY', 'URUGUAY'),
    (7304, 'RUA DOS ANDRADAS 1001', 'PORTO ALEGRE', 'RIO GRANDE DO SUL', 'BR', 'BRASIL'),
    (7305, 'LEANDRO GÓMEZ 960', 'PAYSANDÚ', 'PAYSANDÚ', 'UY', 'URUGUAY');

-- The carrier is a supplier, and a client too because a resguardo names its receiver in DEUDOR.
INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed) VALUES (7305, 'FLETES DEL LITORAL S.A.', '216789010013');

INSERT INTO FOLDER (CarpTipo, CarpNro, CarpFchIni) VALUES ('EXPO', 482, '{today}');

INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor, DocuMoneda, DocuDto1, DocuDto2, DocuComent) VALUES
    ('FCTKE A', 48201, '{today}', 0, 1, 0, 0, ''),
    ('FCTKE A', 48202, '{today}', 7303, 1, 10, 0, ''),
    ('NCTKE A', 48201, '{today}', 0, 1, 0, 0, 'Devolución'),
    ('FCFAE A', 48201, '{today}', 7301, 1, 10, 5, 'Entregar por la mañana'),
    ('FCFAE A', 48202, '{today}', 7302, 2, 0, 0, 'Orden de compra 4471'),
    ('NCFAE A', 48201, '{today}', 7301, 1, 10, 5, 'Una bolsa llegó rota'),
    ('FCEXE A', 48201, '{today}', 7304, 2, 0, 0, ''),
    ('REMIX A', 48201, '{today}', 7304, 2, 0, 0, ''),
    ('REMIE A', 48201, '{today}', 7301, 1, 0, 0, ''),
    ('ERESE A', 48201, '{today}', 7305, 1, 0, 0, '');

UPDATE DOCUME SET DocuAfcTip = 'FCTKE A', DocuAfcNro = 48201, DocuAfcFch = '{today}'
WHERE DocuTip = 'NCTKE A' AND DocuNro = 48201;
UPDATE DOCUME SET DocuAfcTip = 'FCFAE A', DocuAfcNro = 48201, DocuAfcFch = '{today}'
WHERE DocuTip = 'NCFAE A' AND DocuNro = 48201;
UPDATE DOCUME SET CarpTipo = 'EXPO', CarpNro = 482 WHERE Nro_deudor = 7304;

INSERT INTO VENCIM (DocuTip, DocuNro, DocuFchVto, DocuMonto, VencTipo)
VALUES ('FCFAE A', 48201, '{next month}', 13697.10, 'CRE');

INSERT INTO DOCUCOND (DocuTip, DocuNro, ClauVenta, ModVenta, ViaTransp, Traslado) VALUES
    ('FCEXE A', 48201, 'FCA', 1, 3, NULL),
    ('REMIX A', 48201, 'FCA', 1, 3, 1);

INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, DocuCantid, Precio, DocuNetoLi, Por_iva, DLinIndFac) VALUES
    ('FCTKE A', 48201, 1, 2, 185.25, 370.50, 10, 0),
    ('FCTKE A', 48201, 2, 1, 245.90, 245.90, 22, 0),
    ('FCTKE A', 48201, 3, 3, 42, 126, 0, 0),
    ('FCTKE A', 48201, 4, 1, 0.45, 0.45, 0, 6),
    ('FCTKE A', 48202, 1, 0.75, 620, 465, 22, 0),
    ('NCTKE A', 48201, 1, 1, 245.90, 245.90, 22, 0),
    ('FCFAE A', 48201, 1, 10, 1090, 10900, 10, 0),
    ('FCFAE A', 48201, 2, 12, 290, 3303.28, 22, 0),
    ('FCFAE A', 48202, 1, 24, 12.50, 300, 22, 0),
    ('NCFAE A', 48201, 1, 1, 1090, 1090, 10, 0),
    ('FCEXE A', 48201, 1, 600, 4.20, 2520, 0, 0),
    ('REMIX A', 48201, 1, 600, 4.20, 2520, 0, 0),
    ('REMIE A', 48201, 1, 10, 0, 0, 0, 0),
    ('ERESE A', 48201, 1, 1, 18500, 18500, 7, 0);

INSERT INTO DOCUITEM (DocuTip, DocuNro, DocuNroLin, NomItem, UniMed, CodRet) VALUES
    ('FCTKE A', 48201, 1, 'Yerba mate, 1 kg', 'UN', NULL),
    ('FCTKE A', 48201, 2, 'Dulce de membrillo', 'UN', NULL),
    ('FCTKE A', 48201, 3, 'Leche entera', 'L', NULL),
    ('FCTKE A', 48201, 4, 'Redondeo', 'N/A', NULL),
    ('FCTKE A', 48202, 1, 'Jamón cocido', 'KG', NULL),
    ('NCTKE A', 48201, 1, 'Dulce de membrillo', 'UN', NULL),
    ('FCFAE A', 48201, 1, 'Azúcar, bolsa de 25 kg', 'UN', NULL),
    ('FCFAE A', 48201, 2, 'Maní tostado', 'KG', NULL),
    ('FCFAE A', 48202, 1, 'Vino tannat añejo', 'UN', NULL),
    ('NCFAE A', 48201, 1, 'Azúcar, bolsa de 25 kg', 'UN', NULL),
    ('FCEXE A', 48201, 1, 'Dulce de leche', 'KG', NULL),
    ('REMIX A', 48201, 1, 'Dulce de leche', 'KG', NULL),
    ('REMIE A', 48201, 1, 'Azúcar, bolsa de 25 kg', 'UN', NULL),
    ('ERESE A', 48201, 1, NULL, NULL, '2183114');
