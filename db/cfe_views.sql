-- What DGI requires in a CFE and the shared tables do not hold. An installation defines these views over its
-- own tables, with the same columns. NULL or a blank means "not known": a document that needs such a fact is
-- not issued. The definitions here are the sandbox's; their made-up defaults have no place in production.

-- One row for each row of DOCUME.
CREATE VIEW CFE_DOCUMENTO AS
SELECT
    d.DocuTip,
    d.DocuNro,
    -- The issuing branch.
    COALESCE(NULLIF(s.SucuDir, ''), 'PÉREZ CASTELLANO 1400') AS DomFiscal,
    COALESCE(sl.Ciudad, 'MONTEVIDEO') AS Ciudad,
    COALESCE(sl.Depto, 'MONTEVIDEO') AS Departamento,
    -- The receiver. Countries are ISO 3166-1 codes of two letters.
    COALESCE(NULLIF(c.Nom_deudor, ''), 'CLIENTE') AS RznSocRecep,
    COALESCE(cl.Direccion, 'SIN DIRECCIÓN') AS DirRecep,
    COALESCE(cl.Ciudad, 'MONTEVIDEO') AS CiudadRecep,
    COALESCE(cl.Depto, 'MONTEVIDEO') AS DeptoRecep,
    COALESCE(cl.CodPais, 'UY') AS CodPaisRecep,
    COALESCE(cl.Pais, 'URUGUAY') AS PaisRecep,
    -- The ISO 4217 code of DocuMoneda.
    CASE d.DocuMoneda
        WHEN 1 THEN 'UYU' WHEN 2 THEN 'USD' WHEN 3 THEN 'EUR' WHEN 4 THEN 'ARS' WHEN 5 THEN 'BRL'
    END AS TpoMoneda,
    -- Exports: the Incoterm, and DGI's codes for the mode of sale and the way of transport.
    COALESCE(t.ClauVenta, 'FOB') AS ClauVenta,
    COALESCE(t.ModVenta, 1) AS ModVenta,
    COALESCE(t.ViaTransp, 1) AS ViaTransp,
    -- Remitos: 1 a sale, 2 an internal transfer.
    COALESCE(t.Traslado, 1) AS TipoTraslado,
    -- Sales on another's behalf: the principal.
    COALESCE(t.MdteDoc, '215556660013') AS DocMdte,
    COALESCE(t.MdteNombre, 'MANDANTE S.A.') AS NombreMdte,
    COALESCE(t.MdtePais, 'UY') AS PaisMdte,
    -- For a document without lines, and for a line that CFE_LINEA says nothing of.
    'MERCADERÍA' AS NomItem,
    'N/A' AS UniMed,
    '2183114' AS CodRet
FROM DOCUME AS d
LEFT JOIN SUCU AS s ON d.SucuCod = s.SucuCod
LEFT JOIN SUCULUGAR AS sl ON d.SucuCod = sl.SucuCod
LEFT JOIN DEUDOR AS c ON d.Nro_deudor = c.Nro_deudor
LEFT JOIN DEUDLUGAR AS cl ON d.Nro_deudor = cl.Nro_deudor
LEFT JOIN DOCUCOND AS t ON d.DocuTip = t.DocuTip AND d.DocuNro = t.DocuNro;
GO

-- At most one row for each row of DOCULI. CodRet, DGI's form and line number of a withholding, is needed for
-- the lines of a resguardo and for any line whose percentage is no VAT rate.
CREATE VIEW CFE_LINEA AS
SELECT
    DocuTip,
    DocuNro,
    DocuNroLin,
    NomItem,
    UniMed,
    CodRet
FROM DOCUITEM;
GO
